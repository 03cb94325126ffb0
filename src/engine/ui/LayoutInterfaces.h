#pragma once

namespace engine {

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
};

// Something that sets rectangles: its own (a self controller, e.g. ContentSizeFitter) or its
// children's (a layout group). Self controllers on an object run before its groups.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
