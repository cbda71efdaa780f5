#pragma once

#include <gtest/gtest.h>

#include <string>

#include "edition.h"

namespace ampdesk::test {

// The parameter name of suites that run in both editions.
inline std::string editionName(const ::testing::TestParamInfo<Edition>& info) {
    return info.param == Edition::A ? "A" : "B";
}

}  // namespace ampdesk::test
