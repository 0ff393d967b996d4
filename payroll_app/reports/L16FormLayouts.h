#pragma once

#include <span>

// The cell maps of the wage-slip form (L16) as data: one table of texts, types, row heights and
// lines per layout and per repeated block. Rows of a block are relative to the row the block starts
// at; every row holds for the slip years from..to, so a wording that changed in a year is two rows.
namespace l16_form {

inline constexpr int kAnyYear = 0;
inline constexpr int kEveryYear = 9999;

enum class Font { Normal, Bold, Title };
enum class Type { Edit, Edit2, Static, Number, Count, Days };
// Box: an outline round the block; BoxFromHeader: the same with the row-header column's right
// edge as its left line; Under (Over): a line under (over) the block's cells.
enum class Line { Box, BoxFromHeader, Under, Over };

struct Text {
    int column, row;
    const char* text;  // nullptr: only the font
    Font font = Font::Normal;
    int from = kAnyYear, to = kEveryYear;
};

struct TypeBlock {
    Type type;
    int firstColumn, firstRow, lastColumn, lastRow;
    int from = kAnyYear, to = kEveryYear;
};

struct RowHeight {
    int row, pixels;
    int from = kAnyYear, to = kEveryYear;
};

struct Outline {
    Line line;
    int firstColumn, firstRow, lastColumn, lastRow;
    int from = kAnyYear, to = kEveryYear;
};

// A value cell that the form prints as 0 until a writer fills it.
struct Zero {
    int column, row;
    int from = kAnyYear, to = kEveryYear;
};

// A column width in multiples of the width of "N" (letters) or of "0" (digits).
struct Width {
    int count;
    bool digits = false;
};

struct Table {
    std::span<const Text> texts;
    std::span<const TypeBlock> types = {};
    std::span<const RowHeight> heights = {};
    std::span<const Outline> lines = {};
    std::span<const Zero> zeros = {};
};

struct Layout {
    int rows;
    std::span<const Width> widths;  // columns 0 to 8
    std::span<const Table> tables;
};

const Layout& LayoutA();  // before 2002
const Layout& LayoutB();  // 2002
const Layout& LayoutC();  // 2003-2012, without the social-insurance part
const Layout& LayoutD();  // 2013-2016
const Layout& LayoutE();  // from 2017

// The repeated blocks, relative to their start row.
const Table& OldSvBox();              // layout C before 2007: the social-insurance box on page 1
const Table& WorkplaceBlock();        // W; a block ends with the row of its closing line
const Table& PensionPayerBlock(int year);  // P: two rows a step before 2013, one from 2013
const Table& SocialInsuranceBlock();  // S, from row d
const Table& ContinuationPage();      // the first rows of C, from row d
const Table& ContinuationBlock();     // one continuation block, from its title row
const Table& Footer();                // F
// From 2019, when the slip lost its social-insurance part: the Familienbonus Plus per child, a
// title row, a head row, kFamilienbonusRows child rows and the year's total.
inline constexpr int kFamilienbonusRows = 10;
const Table& FamilienbonusBlock();

}  // namespace l16_form
