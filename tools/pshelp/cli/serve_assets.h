// serve_assets.h: the stylesheet, script and icon of `pshelp serve`, the only ones its pages
// load: no framework, nothing fetched from elsewhere.
#pragma once

namespace cli {

inline constexpr char kServeStylePath[] = "/assets/pshelp.css";
inline constexpr char kServeScriptPath[] = "/assets/pshelp.js";
inline constexpr char kServeIconPath[] = "/assets/pshelp.svg";

extern const char kServeStyle[];
extern const char kServeScript[];
extern const char kServeIcon[];

}  // namespace cli
