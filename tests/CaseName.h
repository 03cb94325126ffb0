#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_names {

// Names each case of a parameterised test by its own `name` field, so test names read well and
// are the same in every build (gtest rejects a name that is empty, repeated or not alphanumeric).
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace testing_names
