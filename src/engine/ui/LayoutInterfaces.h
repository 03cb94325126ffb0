#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

// Mixes one value into a signature of layout inputs (see LayoutInputsSignature).
constexpr std::uint64_t MixLayoutInput(std::uint64_t signature, std::uint64_t value) {
    return (signature ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}
inline std::uint64_t MixLayoutInput(std::uint64_t signature, float value) {
    // Copied rather than bit_cast: the browser build's library has no bit_cast.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return MixLayoutInput(signature, static_cast<std::uint64_t>(bits));
}
inline std::uint64_t MixLayoutInput(std::uint64_t signature, std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    return MixLayoutInput(signature, h ^ text.size());
}

// Something that reports sizes to the layout: min, preferred and flexible sizes (negative:
// "no opinion"). Layout asks horizontal sizes first, sets widths, then asks heights, so a text's
// preferred height can follow its width. The value of the component with the highest
// layoutPriority on an object wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
    // A signature of the settings that decide the sizes reported, for those kept in plain fields
    // (setters of the rectangle and changes of the tree mark layout dirty by themselves): the
    // canvas skips layout in frames in which no signature changed.
    virtual std::uint64_t LayoutInputsSignature() const { return 0; }
};

// Something that sets rectangles: its own (a self controller, e.g. ContentSizeFitter) or its
// children's (a layout group). Self controllers on an object run before its groups.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // As ILayoutElement's: the plain-field settings that decide the rectangles set.
    virtual std::uint64_t LayoutInputsSignature() const { return 0; }
};

class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
