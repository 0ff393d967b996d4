#include "tax_engine/CQELLohnarten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tax_engine/CQELAufwandentschLStSVFrei.h"
#include "tax_engine/CQELAufwandentschLStSVPflichtig.h"
#include "tax_engine/CQELLohnsteuer68SVpflichtig.h"
#include "tax_engine/CQELLohnsteuerPflichtigSVFrei.h"
#include "tax_engine/CQELLohnsteuerSVpflichtig.h"
#include "tax_engine/CQELSonstigeAbzuege.h"
#include "tax_engine/tests/ScriptedQuestions.h"

namespace {

const char kOverwriteLines[] =
    "Für diese Abrechnung wurden bereits Beträge eingeben. Sollen die eingegebenen Daten überschrieben werden?";

template <typename List>
std::vector<int> ids(const List& list) {
    std::vector<int> numbers;
    for (const auto& line : list.GetContainer()) numbers.push_back(line.Id);
    return numbers;
}

// An operation on a list: add (number, amount) or remove (number).
struct Step {
    enum Kind { Add, Remove } kind;
    int id;
    double betrag = 0.0;
};

}  // namespace

TEST(CQELLohnarten, NumbersLines) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> returned;  // numbers the adds returned
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"three unnumbered", {{Step::Add, 0}, {Step::Add, 0}, {Step::Add, 0}}, {1, 2, 3}, {1, 2, 3}},
        {"after a removal, last plus 1",
         {{Step::Add, 0}, {Step::Add, 0}, {Step::Add, 0}, {Step::Remove, 2}, {Step::Add, 0}},
         {1, 2, 3, 4},
         {1, 3, 4}},
        {"after an explicit number", {{Step::Add, 7}, {Step::Add, 0}}, {7, 8}, {7, 8}},
        {"from the last line, not the highest", {{Step::Add, 9}, {Step::Add, 4}, {Step::Add, 0}}, {9, 4, 5}, {9, 4, 5}},
        {"after removing the last line", {{Step::Add, 0}, {Step::Add, 0}, {Step::Remove, 2}, {Step::Add, 0}},
         {1, 2, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        CQELLohnarten list;
        std::vector<int> returned;
        for (const Step& step : c.steps) {
            if (step.kind == Step::Add) {
                returned.push_back(list.AddItem(step.id, "Zulage", step.betrag));
            } else {
                EXPECT_TRUE(list.RemoveItem(step.id)) << c.name;
            }
        }
        EXPECT_EQ(returned, c.returned) << c.name;
        EXPECT_EQ(ids(list), c.lines) << c.name;
    }
}

TEST(CQELLohnarten, ReplaceChangesEveryLineOfTheNumberRemoveOnlyTheFirst) {
    CQELLohnarten list;
    list.AddItem(5, "Prämie", 10.0);
    list.AddItem(6, "Zulage", 20.0);
    list.AddItem(5, "Prämie", 30.0);
    EXPECT_EQ(list.ReplaceItem(5, "Bonus", 1.0), 5);
    EXPECT_EQ(list.ReplaceItem(8, "nobody", 99.0), 8);
    std::vector<std::string> texts;
    for (const auto& line : list.GetContainer()) texts.push_back(line.Text + "=" + std::to_string(line.Betrag));
    EXPECT_EQ(texts, (std::vector<std::string>{"Bonus=1.000000", "Zulage=20.000000", "Bonus=1.000000"}));

    EXPECT_TRUE(list.RemoveItem(5));
    EXPECT_EQ(ids(list), (std::vector<int>{6, 5}));
    EXPECT_FALSE(list.RemoveItem(8));
    EXPECT_EQ(ids(list), (std::vector<int>{6, 5}));
}

TEST(CQELLohnarten, TotalIsTheSumOfTheLinesUnlessThatIsZero) {
    ScriptedQuestions questions;  // none of these may ask
    CQELLohnarten list;
    EXPECT_EQ(list.GetGesamt(), 0.0);
    EXPECT_TRUE(list.SetGesamt(250.0));
    EXPECT_EQ(list.GetGesamt(), 250.0);

    list.AddItem(0, "plus", 100.0);
    list.AddItem(0, "minus", -100.0);
    EXPECT_EQ(list.GetGesamt(), 250.0);  // lines summing to 0 keep the stored total

    list.AddItem(0, "Zulage", 40.5);
    EXPECT_EQ(list.GetGesamt(), 40.5);
    list.RemoveItem(3);
    EXPECT_EQ(list.GetGesamt(), 40.5);  // the last non-zero sum was stored

    list.Initialize();
    EXPECT_TRUE(list.GetContainer().empty());
    EXPECT_EQ(list.GetGesamt(), 0.0);
}

TEST(CQELLohnarten, TypedTotalOverLinesAsksFirst) {
    struct Case {
        const char* name;
        bool handler;
        bool answer;
        bool result;
        double total;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"Yes replaces the lines", true, true, true, 75.0, {}},
        {"No keeps them", true, false, false, 30.0, {1, 2}},
        {"no handler answers No", false, false, false, 30.0, {1, 2}},
    };
    for (const Case& c : cases) {
        CQELLohnarten list;
        list.AddItem(0, "a", 10.0);
        list.AddItem(0, "b", 20.0);
        bool result = false;
        if (c.handler) {
            ScriptedQuestions questions{c.answer};
            result = list.SetGesamt(75.0);
            EXPECT_EQ(questions.asked(), std::vector<std::string>{kOverwriteLines}) << c.name;
        } else {
            result = list.SetGesamt(75.0);
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(list.GetGesamt(), c.total) << c.name;
        EXPECT_EQ(ids(list), c.lines) << c.name;
    }
}

TEST(CQELLohnarten, ContainerAndCopiesAreIndependent) {
    CQELLohnarten list;
    list.AddItem(0, "a", 10.0);
    const auto container = list.GetContainer();
    CQELLohnarten copy = list;
    list.AddItem(0, "b", 20.0);
    copy.RemoveItem(1);
    ASSERT_FALSE(container.empty());
    EXPECT_EQ(container.back().Text, "a");
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2}));
    EXPECT_TRUE(copy.GetContainer().empty());
    const CQELLohnarten& same = list;
    list = same;
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2}));
}

// The six lists of a case forward to their lines and ask the same question.
template <typename List>
class WageTypeListTest : public ::testing::Test {};
using SixLists = ::testing::Types<CQELLohnsteuerSVpflichtig, CQELLohnsteuer68SVpflichtig, CQELLohnsteuerPflichtigSVFrei,
                                  CQELAufwandentschLStSVFrei, CQELAufwandentschLStSVPflichtig, CQELSonstigeAbzuege>;
TYPED_TEST_SUITE(WageTypeListTest, SixLists);

TYPED_TEST(WageTypeListTest, ForwardsToItsLines) {
    TypeParam list;
    EXPECT_EQ(list.AddItem(0, "a", 10.0), 1);
    EXPECT_EQ(list.AddItem(0, "b", 20.0), 2);
    EXPECT_EQ(list.ReplaceItem(2, "b", 25.0), 2);
    EXPECT_EQ(list.GetGesamt(), 35.0);
    TypeParam copy = list;
    EXPECT_TRUE(copy.RemoveItem(1));
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2}));
    {
        ScriptedQuestions questions{false};
        EXPECT_FALSE(list.SetGesamt(5.0));
        EXPECT_EQ(questions.asked(), std::vector<std::string>{kOverwriteLines});
    }
    list.Initialize();
    EXPECT_EQ(list.GetGesamt(), 0.0);
    EXPECT_EQ(copy.GetGesamt(), 25.0);
    EXPECT_EQ(copy.GetSWProzent(), 60.0);
}
