/*
 * Follows number fields through their events: enter saves the shown text, keyPress filters keys
 * and commits on Enter, and exit commits a number whose text differs from the saved one. The
 * fields share one EditingState, whose EditGuard lets only the first enter save until a field is
 * left. The fixture's committers note the field and number and then show "snapped", so the tests
 * can see both what was committed and which text was saved afterwards.
 */
#include <gtest/gtest.h>

#include "fake_editing_views.h"
#include "key_codes.h"
#include "number_fields.h"

namespace ampdesk {
namespace {

struct NumberFieldsTest : ::testing::Test {
    NumberFieldsTest() {
        // Band Q and the crossover frequency get no committer here, so a test that commits in
        // those columns has to register one.
        for (auto column : {FieldColumn::BandFrequency, FieldColumn::BandGain,
                            FieldColumn::OutputGain, FieldColumn::Delay})
            fields.setCommitter(column, [this](const NumberFieldSpec& f, double v) {
                commits.push_back(std::string(f.name) + "=" + std::to_string(v));
                // A committer shows the table value it snapped to.
                view.setFieldText(f, "snapped");
            });
    }
    // The name must be in the field table, as the lookup gives a null pointer for others.
    const NumberFieldSpec& field(const char* name) { return *findNumberField(name); }
    // keyPress only says whether a key passes, so the helper appends it itself. The unsigned char
    // step keeps a negative char from turning into a huge char32_t.
    void type(const NumberFieldSpec& f, const std::string& text) {
        for (char c : text)
            if (fields.keyPress(f, static_cast<unsigned char>(c)))
                view.texts[std::string(f.name)] += c;
    }

    EditingState editing;
    test::FakeFieldTextView view;
    NumberFields fields{editing, view};
    std::vector<std::string> commits;
};

TEST_F(NumberFieldsTest, EveryFieldOfTheTableIsFoundByItsName) {
    EXPECT_EQ(numberFields().size(), 22u);
    // Comparing addresses shows that names are unique and that the lookup returns the table's own
    // entry, not a copy.
    for (const auto& f : numberFields()) EXPECT_EQ(findNumberField(f.name), &f);
    EXPECT_EQ(findNumberField("RzEdit2"), nullptr);  // the ID field is not one of them
    EXPECT_EQ(field("RzEdit113").row, 5);
    EXPECT_EQ(field("RzEdit113").column, FieldColumn::BandGain);
    EXPECT_EQ(handlerName(field("RzEdit94"), FieldEvent::Enter), "RzEdit94Enter");
    EXPECT_EQ(handlerName(field("RzEdit205"), FieldEvent::Exit), "RzEdit205Exit");
    EXPECT_EQ(handlerName(field("RzEdit17"), FieldEvent::KeyPress), "RzEdit17KeyPress");
}

TEST_F(NumberFieldsTest, KeysByKindOfField) {
    struct Case {
        const char* field;
        char32_t key;
        bool passes;
    } cases[] = {
        {"RzEdit94", '7', true},    {"RzEdit94", '.', true},  {"RzEdit94", '-', false},
        {"RzEdit94", 'a', false},   {"RzEdit94", 8, true},    {"RzEdit106", '-', true},
        {"RzEdit17", '-', true},    {"RzEdit18", '-', false}, {"RzEdit205", '-', false},
        {"RzEdit94", U'中', false}, {"RzEdit94", ' ', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFields::accepts(field(c.field), c.key), c.passes)
            << c.field << " " << static_cast<unsigned>(c.key);
}

TEST_F(NumberFieldsTest, TheFirstFieldEnteredSavesItsTextUntilOneIsLeft) {
    const auto& a = field("RzEdit94");
    const auto& b = field("RzEdit95");
    view.texts["RzEdit94"] = "50";
    view.texts["RzEdit95"] = "100";
    fields.enter(a);
    fields.enter(b);  // still guarded: the saved text stays a's
    EXPECT_EQ(editing.SavedEditText, "50");
    // 0 means a text is saved and guarded; exit sets 1, after which the next enter may save again.
    EXPECT_EQ(editing.EditGuard, 0);
    // The saved text is shared: leaving b compares b's text with a's.
    fields.exit(b);
    // The 100 in b was never edited, yet it is committed, because it differs from the 50 saved for
    // a.
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95=100.000000"});
    EXPECT_EQ(editing.EditGuard, 1);
    fields.enter(b);
    EXPECT_EQ(editing.SavedEditText, "snapped");
}

TEST_F(NumberFieldsTest, EnterCommitsAndSavesTheNewTextSoLeavingDoesNothingMore) {
    const auto& f = field("RzEdit95");
    view.texts["RzEdit95"] = "100";
    fields.enter(f);
    view.texts["RzEdit95"].clear();
    type(f, "5x0");
    EXPECT_EQ(view.texts["RzEdit95"], "50");
    EXPECT_FALSE(fields.keyPress(f, kKeyEnter));
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95=50.000000"});
    EXPECT_EQ(editing.SavedEditText, "snapped");
    // The commit left "snapped" both in the field and as the saved text, so exit sees no change.
    fields.exit(f);
    EXPECT_EQ(commits.size(), 1u);
}

TEST_F(NumberFieldsTest, UnchangedOrNotANumber) {
    const auto& f = field("RzEdit106");
    view.texts["RzEdit106"] = "-3";
    fields.enter(f);
    fields.exit(f);  // unchanged: nothing
    EXPECT_TRUE(commits.empty());
    for (const char* typed : {".", "-", "", "1-2"}) {
        fields.enter(f);
        view.texts["RzEdit106"] = typed;
        fields.keyPress(f, kKeyEnter);
        EXPECT_EQ(view.texts["RzEdit106"], "-3") << typed;
        // The restored text equals the saved one, so leaving after a refused entry commits nothing
        // either.
        fields.exit(f);
    }
    EXPECT_TRUE(commits.empty());
}

TEST_F(NumberFieldsTest, TheGainFieldReadsItsNumberWithoutTheUnit) {
    const auto& f = field("RzEdit17");
    view.texts["RzEdit17"] = "0.0 dB";
    fields.enter(f);
    for (const char* typed : {"-12.04 dB", "-3dB", "4"}) {
        view.texts["RzEdit17"] = typed;
        fields.keyPress(f, kKeyEnter);
    }
    EXPECT_EQ(commits, (std::vector<std::string>{"RzEdit17=-12.040000", "RzEdit17=-3.000000",
                                                 "RzEdit17=4.000000"}));
}

TEST_F(NumberFieldsTest, TheDelayFieldOnlyShows) {
    const auto& f = field("RzEdit18");
    view.texts["RzEdit18"] = "1.000 Ms";
    fields.enter(f);
    // A committer is registered for this column and 7 is a valid number, so the empty commits list
    // comes from the field itself. Enter and exit both bring the saved text back.
    view.texts["RzEdit18"] = "7";
    fields.keyPress(f, kKeyEnter);
    EXPECT_EQ(view.texts["RzEdit18"], "1.000 Ms");
    view.texts["RzEdit18"] = "9";
    fields.exit(f);
    EXPECT_EQ(view.texts["RzEdit18"], "1.000 Ms");
    EXPECT_TRUE(commits.empty());
}

}  // namespace
}  // namespace ampdesk
