#pragma once
// The GUI's texts are GBK, as the library draws them; petview keeps its own in UTF-8.

#include <string>

namespace petview {

// The text in GBK; empty when it does not convert.
std::string ToGbk(const std::string& utf8);

}  // namespace petview
