#pragma once
// UTF-8 read the way the Unicode Standard recommends: each maximal ill-formed subpart becomes one
// U+FFFD, so the same bytes always give the same text whoever reads them.
#include <string>
#include <string_view>

namespace vantrel {

std::u32string decode_utf8(std::string_view bytes);
std::string encode_utf8(std::u32string_view text);
// Valid sequences kept as they are, the rest replaced: encode_utf8(decode_utf8(bytes)).
std::string repair_utf8(std::string_view bytes);

}  // namespace vantrel
