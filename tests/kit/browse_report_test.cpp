// The browse's report, drawn into an enhanced metafile in place of a printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kit/browse_report.h"

namespace {

using runtime::Value;

// Gathers the text of every text-drawing record met while a metafile is enumerated.
struct Texts {
    std::vector<std::string> lines;
};

// EnumEnhMetaFile callback. offString counts from the start of the record. Wide characters are
// narrowed by a plain cast, which keeps the ASCII texts of these reports intact. Returning 1 lets
// the enumeration go on to the next record.
int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM parameter) {
    auto& texts = *reinterpret_cast<Texts*>(parameter);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* characters =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        std::string line;
        for (DWORD i = 0; i < text->emrtext.nChars; ++i) line.push_back(static_cast<char>(characters[i]));
        texts.lines.push_back(line);
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        texts.lines.emplace_back(reinterpret_cast<const char*>(record) + text->emrtext.offString, text->emrtext.nChars);
    }
    return 1;
}

// Only a whole line counts, so "Row1" does not match "Row10" or "Row100".
bool contains(const Texts& texts, const std::string& line) {
    for (const std::string& shown : texts.lines)
        if (shown == line) return true;
    return false;
}

// 200 rows, each "RowN" and N. layOut gives the page count, rounded up: with 40 rows a page that
// is (200 + 39) / 40 = 5 pages. Page 2 then holds rows perPage+1 to 2*perPage.
TEST(BrowseReport, PaginatesAndDrawsTitleHeadersRowsAndPageNumber) {
    runtime::Array rows;
    for (int index = 1; index <= 200; ++index) {
        runtime::ArrayRef row = runtime::makeArray();
        *row = {Value("Row" + std::to_string(index)), Value(index)};
        rows.push_back(Value(row));
    }
    kit::BrowseReport report("Available OLE classes", {{"ProgID", 0, 200}, {"Number", 1, 80}}, rows);

    // The metafile takes the screen as its reference device, so the layout is measured against the
    // screen.
    const HDC screen = GetDC(nullptr);
    const HDC metafile = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(metafile);
    const int pages = report.layOut(metafile);
    const int perPage = report.rowsPerPage();
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(pages, (200 + perPage - 1) / perPage);
    ASSERT_GE(pages, 2);
    report.drawPage(metafile, 2, pages);
    const HENHMETAFILE drawn = CloseEnhMetaFile(metafile);
    ASSERT_TRUE(drawn);

    Texts texts;
    EnumEnhMetaFile(nullptr, drawn, &collectText, &texts, nullptr);
    DeleteEnhMetaFile(drawn);
    EXPECT_TRUE(contains(texts, "Available OLE classes"));
    EXPECT_TRUE(contains(texts, "ProgID"));
    EXPECT_TRUE(contains(texts, "Number"));
    EXPECT_TRUE(contains(texts, "Row" + std::to_string(perPage + 1)));
    // 2*perPage is the Number cell of page 2's last row.
    EXPECT_TRUE(contains(texts, std::to_string(2 * perPage)));
    EXPECT_FALSE(contains(texts, "Row1"));
    // Row 2*perPage+1 is the first row of page 3.
    EXPECT_FALSE(contains(texts, "Row" + std::to_string(2 * perPage + 1)));
    EXPECT_TRUE(contains(texts, "Page 2 of " + std::to_string(pages)));
}

// Zero rows still lay out as one page.
TEST(BrowseReport, EmptyBrowseStillPrintsOnePage) {
    const runtime::Array rows;
    kit::BrowseReport report("Variables", {{"A", 0, 100}}, rows);
    const HDC screen = GetDC(nullptr);
    const HDC metafile = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(report.layOut(metafile), 1);
    // Closing yields the metafile handle, which is deleted at once without being read.
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

}  // namespace
