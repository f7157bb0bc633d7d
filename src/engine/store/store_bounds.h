// store_bounds.h: the most bytes a reader takes of each kind of file of the content root.
// Each bound is far above what its file can hold in use (the largest of the corpus in
// brackets) and far below what would exhaust a reader's memory; a file past its bound, or
// one that is no regular file, is read as a damaged one. Constants only.
//
//   if (!reader.OpenRegular(path, kAliasTableMaxBytes)) return;
#pragma once

#include <cstdint>

namespace pshelp {

inline constexpr std::uint64_t kMiB = 1u << 20;

// --- the PowerShell folder --------------------------------------------------------------
// An item list: one ASCII command or provider name per line of one help file (7 KB).
inline constexpr std::uint64_t kItemListMaxBytes = 64 * kMiB;
// An about page, the UTF-16 page of one about topic (140 KB).
inline constexpr std::uint64_t kAboutPageMaxBytes = 64 * kMiB;
// The alias table: one "alias command" line per alias.
inline constexpr std::uint64_t kAliasTableMaxBytes = 16 * kMiB;
// A module map: the names of one module's commands, functions, aliases and workflows.
inline constexpr std::uint64_t kModuleMapMaxBytes = 16 * kMiB;

// --- the VBScript folder and the library ------------------------------------------------
// The VBScript topic index: one short line per topic page.
inline constexpr std::uint64_t kVBScriptIndexMaxBytes = 16 * kMiB;
// A page that is read whole: a VBScript topic page, a manual's or chapter's page.
inline constexpr std::uint64_t kContentPageMaxBytes = 256 * kMiB;
// A manual's chapter list, one chapter per line.
inline constexpr std::uint64_t kChapterListMaxBytes = 16 * kMiB;
// A note, the user's own text in UTF-16; a longer note is not stored.
inline constexpr std::uint64_t kNoteMaxBytes = 64 * kMiB;
// A document a host is handed whole: an e-book or quick guide.
inline constexpr std::uint64_t kDocumentMaxBytes = 1024 * kMiB;

}  // namespace pshelp
