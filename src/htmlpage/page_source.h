// page_source.h: turning the bytes of a page file into HTML text: the charset of an HTML
// file (byte order mark, <meta> charset, else the ANSI rule) and the HTML part of a MIME
// archive (.mht).
//
//   std::string bytes = ...;
//   String html = DecodeHtmlBytes(bytes);
//   if (ReadMimeHtml(mhtBytes, html)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pshelp/types.h"

namespace pshelp {

// The code page of a charset name (any case, e.g. "utf-8", "windows-1252", "iso-8859-1",
// "us-ascii", "utf-16"); false when the name is not known.
bool CodePageForCharset(const std::string& charset, std::uint32_t& codePage);

// Bytes in a charset; an unknown charset, or bytes the charset cannot convert, fall back
// to the ANSI rule (code page 0).
String DecodeWithCharset(const char* bytes, std::size_t size, const std::string& charset);

// The charset named by the first <meta charset=...> or <meta http-equiv ... content="...;
// charset=..."> near the start of the bytes, in lower case; "" when there is none.
std::string SniffMetaCharset(const char* bytes, std::size_t size);

// An HTML file's bytes as text: byte order mark, else the <meta> charset, else ANSI.
String DecodeHtmlBytes(const std::string& bytes);

// The first text/html part of a MIME archive, its transfer encoding (quoted-printable,
// base64, 7bit, 8bit, binary) and charset decoded. False when there is no such part.
// Bytes that are not MIME at all but look like an HTML page are taken as that page.
bool ReadMimeHtml(const std::string& bytes, String& html);

// Transfer decodings, exposed for tests.
std::string DecodeQuotedPrintable(const char* bytes, std::size_t size);
std::string DecodeBase64(const char* bytes, std::size_t size);

}  // namespace pshelp
