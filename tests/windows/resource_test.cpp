// Tests of the resources linked into the DLL: the progress dialog's template 2000, read
// back with FindResourceW and checked item by item.
// clang-format off
#include "platform/win32/windows_api.h"
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads an extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items).
class TemplateReader {
  public:
    // Keeps a pointer to the bytes without copying them, so the resource must stay loaded while
    // the reader is used.
    TemplateReader(const void* data, std::size_t size)
        : m_Data(static_cast<const std::uint8_t*>(data)), m_Size(size) {}

    std::uint16_t Word() { return static_cast<std::uint16_t>(Bytes(2)); }
    std::uint32_t DoubleWord() { return static_cast<std::uint32_t>(Bytes(4)); }
    // Coordinates are signed: the word 0xFFFF reads as -1 here.
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Bytes(1)); }
    // A zero-terminated string, or an ordinal (0xFFFF and a number) given as "#number".
    std::wstring StringOrOrdinal() {
        std::uint16_t first = Word();
        // The words FFFF 0082 give "#130".
        if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
        std::wstring text;
        // The overrun test ends the loop on a template cut short inside a string.
        for (; first != 0 && !m_Overrun; first = Word()) text += static_cast<wchar_t>(first);
        return text;
    }
    // Rounds up to a multiple of four counted from the template's start: 5 becomes 8, and 8 stays
    // 8.
    void AlignToDoubleWord() { m_At = (m_At + 3) & ~static_cast<std::size_t>(3); }
    // Moves without a check of its own; a later read beyond the end is caught in Bytes.
    void Skip(std::size_t count) { m_At += count; }
    bool Overrun() const { return m_Overrun; }

  private:
    // Joins count bytes with the lowest first, so 34 12 gives 0x1234. A read past the end gives 0,
    // leaves the position alone and sets the overrun flag, which stays set.
    std::uint64_t Bytes(std::size_t count) {
        if (m_At + count > m_Size) {
            m_Overrun = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(m_Data[m_At + i]) << (8 * i);
        m_At += count;
        return value;
    }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
    bool m_Overrun = false;
};

// The parts of an item that the test checks, copied out so that they outlive the loaded library.
struct Item {
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
    std::wstring windowClass;
};

// The template has no offsets to its fields, so each must be read in turn, even those not checked;
// one left out would shift everything after it.
TEST(Resources, ProgressDialogTemplate_AsTheLibraryShowsIt) {
    const std::wstring path = [] {
        // Widened one char at a time, which keeps an ASCII path intact.
        const std::string narrow = PSHELP_LIB_PATH;
        return std::wstring(narrow.begin(), narrow.end());
    }();
    // Loaded as data, so the library's code does not run and only its resources are reachable.
    HMODULE library = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr) << "cannot load " << PSHELP_LIB_PATH;
    HRSRC found = ::FindResourceW(library, MAKEINTRESOURCEW(2000), MAKEINTRESOURCEW(5));
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = ::LoadResource(library, found);
    ASSERT_NE(loaded, nullptr);
    // The resource's size bounds every read, and the pointer is valid until FreeLibrary.
    TemplateReader reader(::LockResource(loaded), ::SizeofResource(library, found));

    EXPECT_EQ(reader.Word(), 1);       // version
    EXPECT_EQ(reader.Word(), 0xFFFF);  // the extended form
    reader.DoubleWord();               // help context
    reader.DoubleWord();               // extended style
    const DWORD style = reader.DoubleWord();
    const std::uint16_t count = reader.Word();
    const short x = reader.Short();
    const short y = reader.Short();
    const short cx = reader.Short();
    const short cy = reader.Short();
    // Menu, class and caption are each a string or an ordinal. An absent one is a single zero word
    // and reads as an empty string.
    const std::wstring menu = reader.StringOrOrdinal();
    const std::wstring windowClass = reader.StringOrOrdinal();
    const std::wstring caption = reader.StringOrOrdinal();
    EXPECT_EQ(caption, L"Please wait....");
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(cx, 186);
    EXPECT_EQ(cy, 73);
    EXPECT_EQ(menu, L"");
    EXPECT_EQ(windowClass, L"");
    const DWORD wanted = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(style & WS_SYSMENU, 0u) << "no system menu, so no close button";
    // The font fields below are in the template only with this style, so reading on without it
    // would take item data for a font.
    ASSERT_TRUE(style & DS_SETFONT);
    EXPECT_EQ(reader.Word(), 8);    // points
    EXPECT_EQ(reader.Word(), 400);  // weight
    EXPECT_EQ(reader.Byte(), 0);    // not italic
    reader.Byte();                  // character set
    EXPECT_EQ(reader.StringOrOrdinal(), L"MS Shell Dlg");

    // Must hold before the loop, which reads exactly two items.
    ASSERT_EQ(count, 2);
    Item items[2];
    for (Item& item : items) {
        // Each item starts on a four-byte boundary, while the strings and extra data before it may
        // end elsewhere.
        reader.AlignToDoubleWord();
        reader.DoubleWord();  // help context
        reader.DoubleWord();  // extended style
        item.style = reader.DoubleWord();
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        item.id = reader.DoubleWord();
        item.windowClass = reader.StringOrOrdinal();
        reader.StringOrOrdinal();  // the control's text
        // The word counts the bytes of creation data after it. It is read first, so the skip
        // starts just behind it.
        reader.Skip(reader.Word());
    }
    // Checked before the items are compared, because reads past the end give zeros that would look
    // like wrong values.
    ASSERT_FALSE(reader.Overrun());
    ::FreeLibrary(library);

    const Item& message = items[0];
    EXPECT_EQ(message.id, 1186u);
    EXPECT_EQ(message.windowClass, L"#130");  // the predefined static class
    // SS_LEFT is zero, so it can be tested only by masking out the type bits and comparing.
    EXPECT_EQ(message.style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
    EXPECT_EQ(message.style & (WS_CHILD | WS_VISIBLE | WS_GROUP),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_GROUP));
    EXPECT_EQ((std::vector<int>{message.x, message.y, message.cx, message.cy}),
              (std::vector<int>{7, 7, 172, 27}));

    const Item& bar = items[1];
    EXPECT_EQ(bar.id, 1371u);
    // Class names are compared without regard to case (the resource compiler writes capitals).
    EXPECT_EQ(::CompareStringOrdinal(bar.windowClass.c_str(), -1, L"msctls_progress32", -1, TRUE),
              CSTR_EQUAL)
        << std::string(bar.windowClass.begin(), bar.windowClass.end());
    EXPECT_EQ(bar.style & (WS_CHILD | WS_VISIBLE | WS_BORDER),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER));
    // The bar has the message's left edge and width: 7 + 172 leaves 7 of the dialog's 186 units on
    // the right. It starts at 51, below the message's end at 34.
    EXPECT_EQ((std::vector<int>{bar.x, bar.y, bar.cx, bar.cy}), (std::vector<int>{7, 51, 172, 14}));
}

}  // namespace
