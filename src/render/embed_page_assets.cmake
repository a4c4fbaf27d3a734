# Makes the header that holds the page's style sheet and script as text, from their own files,
# so that they are written, read and checked as CSS and JavaScript:
#   cmake -DSTYLE=page.css -DSCRIPT=page.js -DOUTPUT=page_assets.h -P embed_page_assets.cmake
set(delimiter "page_asset")
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
foreach(asset IN ITEMS STYLE SCRIPT)
  string(TOLOWER ${asset} text)
  string(FIND "${${text}}" ")${delimiter}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${${asset}} holds )${delimiter}\", which would end its text early")
  endif()
endforeach()
set(header [=[
// Made at build time by src/render/embed_page_assets.cmake from src/render/page.css and
// src/render/page.js: edit those.
#pragma once

#include <string_view>

namespace net_tree {

inline constexpr std::string_view kPageStyle = R"@delimiter@(@style@)@delimiter@";

inline constexpr std::string_view kPageScript = R"@delimiter@(@script@)@delimiter@";

}  // namespace net_tree
]=])
string(CONFIGURE "${header}" header @ONLY)
file(WRITE "${OUTPUT}" "${header}")
