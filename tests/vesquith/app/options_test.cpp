// Options: the packed description, the registry's codes and stored image, the load sequence
// through the save-data handler (first-release file, current file, none), saving, a cut save,
// listeners told on the main thread, and the language handler on the language option.
#include <thread>

#include "App/LanguageHandler.h"
#include "app_fixture.h"
#include "save_images.h"

namespace {

using apptest::FrontendFixture;
using apptest::SaveFixture;

// The iterator range keeps zero bytes. Built from a plain char pointer, the string would end at
// the first zero, which a binary image contains as soon as a value such as 1 is stored in four
// bytes.
std::string Image(const kivsave::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Logs the value and the calling thread of each notification, so entry i of both vectors belongs
// to the same call. There is no lock: calls from two threads at once would corrupt the vectors.
// Without a change to notifyOn it hears value changes.
struct Recorder : IOptionsAwareness {
    std::vector<int> values;
    std::vector<std::thread::id> threads;
    void OnOptionIndexChange(int index, void*) override {
        values.push_back(index);
        threads.push_back(std::this_thread::get_id());
    }
};

TEST_F(FrontendFixture, ThePackedDescriptionGivesItsSetsAndInitialValues) {
    EXPECT_EQ(options().GetVersion(), 8);
    EXPECT_EQ(options().GetNumSets(), 8);
    EXPECT_EQ(options().GetOptionCount(), 23);
    EXPECT_EQ(options().GetValueOptionCount(), 12);
    // 14 entries against 12 options with a value, so at least two registry entries do not stem
    // from such an option.
    EXPECT_EQ(options().GetRegistry().GetCount(), 14u);
    const struct {
        int set;
        const char* tag;
        int value;
    } rows[] = {{1, "options_cam", 5},        {1, "options_page", 0},
                {6, "options_sfx", 4},        {6, "options_mp3", 5},
                {6, "options_soundtrack", 7}, {5, "options_applanguage", 0},
                {4, "options_autosave", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(Value(row.set, row.tag), row.value);
    }
    Option* menuEntry = options().GetOption(0, "options_controls");
    ASSERT_NE(menuEntry, nullptr);
    int value = 0;
    // A row that merely leads to another screen has no value, so GetValue answers false; its
    // forward link is what counts.
    EXPECT_FALSE(menuEntry->GetValue(value));
    EXPECT_EQ(menuEntry->forward, 2);
    EXPECT_EQ(options().GetOption(4, "options_rebuild_db")->forward, 100);
    EXPECT_EQ(options().GetOption(2, "options_controls")->back, 0);
    // Set 9 lies past the 8 sets and gives null, not a read out of bounds. The next line asks for
    // a tag that exists in set 1 but not in set 6: a lookup stays inside the set it is given.
    EXPECT_EQ(options().GetOption(9, "options_sfx"), nullptr);
    EXPECT_EQ(options().GetOption(6, "options_cam"), nullptr);
    // A combo's current choice, in the current language.
    auto* language = static_cast<OptionGadgetComboData*>(
        options().GetOption(5, "options_applanguage")->gadgetData);
    char text[32];
    // The String writes into the caller's array, which is why the result is read from text
    // afterwards.
    String shown(text, sizeof text);
    ASSERT_TRUE(language->GetCurrentLocalised(shown));
    EXPECT_STREQ(text, "English");
}

TEST_F(FrontendFixture, StoreWritesOnePairPerEntryAndCompareTellsWhatDiffers) {
    options().Store();
    EXPECT_TRUE(options().EqualToStored());
    const uint8_t* stored = options().GetStoredOptions();
    // A stored pair takes 8 bytes, the key word first and the value word at offset 4.
    EXPECT_EQ(kivsave::ReadWord(stored), kivsave::KeyOf(OptionsManager::kShowAutosaveWarning));
    EXPECT_EQ(kivsave::ReadWord(stored + 4), 1u);
    // With 14 entries the last pair starts at byte 13 * 8 = 104 and has a key. The word at 14 * 8
    // = 112 is zero, which marks the end for a reader.
    EXPECT_NE(kivsave::ReadWord(stored + 13 * 8), 0u);
    EXPECT_EQ(kivsave::ReadWord(stored + 14 * 8), 0u);
    // Pins the key function to a fixed result. Keys are written into stored files, so a changed
    // function would no longer recognise the pairs of files already saved.
    EXPECT_EQ(kivsave::KeyOf("abc"), 0xCADBBE3Du);

    const uint32_t sfx = kivsave::KeyOf("options_sfx");
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, int32_t>> pairs;
        // The unknown key gives 2 and the changed value 4 although both images also hold fewer
        // than 14 pairs, so key and value are judged before the count. {sfx, 4} matches the
        // registry's value and therefore gets as far as 3.
        int result;
    } rows[] = {
        {"an unknown key", {{kivsave::KeyOf("nothing"), 1}}, 2},
        {"fewer pairs", {{sfx, 4}}, 3},
        {"another value", {{sfx, 9}}, 4},
        {"empty", {}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const kivsave::Bytes image = kivsave::BuildOptions(row.pairs);
        EXPECT_EQ(options().GetRegistry().CompareBuffer(image.data(), unsigned(image.size())),
                  row.result);
    }
    EXPECT_EQ(options().GetRegistry().CompareBuffer(stored, OptionsManager::kStoredSize), 0);
}

TEST(OptionsRegistryTest, CodesOfAddUpdateRemoveAndAFullTable) {
    auto registry = std::make_unique<OptionsRegistry>();
    EXPECT_EQ(registry->AddEntry(7, 1), OptionsRegistry::kOk);
    EXPECT_EQ(registry->AddEntry(7, 2), OptionsRegistry::kKeyExists);
    // The refused second add must not overwrite: the value stays 1, not 2.
    EXPECT_EQ(registry->FindEntry(7)->value, 1);
    EXPECT_EQ(registry->UpdateEntry(8, 1), OptionsRegistry::kKeyNotFound);
    OptionsRegistry::Entry entry{0, 0};
    EXPECT_EQ(registry->SnapshotEntry(8, entry), OptionsRegistry::kKeyNotFound);
    EXPECT_EQ(registry->SnapshotEntry(7, entry), OptionsRegistry::kOk);
    EXPECT_EQ(entry.value, 1);
    EXPECT_EQ(registry->RemoveEntry(7), OptionsRegistry::kOk);
    EXPECT_EQ(registry->RemoveEntry(7), OptionsRegistry::kKeyNotFound);
    // Keys start at 1 because a key of zero ends an image.
    for (uint32_t key = 1; key <= OptionsRegistry::kNumEntries; ++key)
        ASSERT_EQ(registry->AddEntry(key, int32_t(key)), OptionsRegistry::kOk);
    // 99999 is not among the keys added, so the refusal comes from the lack of room and not from a
    // duplicate.
    EXPECT_EQ(registry->AddEntry(99999, 1), OptionsRegistry::kTableFull);
    // A full registry fits the stored file, and a removal sorts before the next image.
    std::vector<uint8_t> image(OptionsManager::kStoredSize, 0xEE);
    EXPECT_EQ(registry->RemoveEntry(1), OptionsRegistry::kOk);
    registry->Serialize(image.data(), unsigned(image.size()));
    // With key 1 removed, position i holds key i + 2: position 0 has 2 and position 4060 has 4062,
    // the last one. The 0xEE fill makes it visible that byte 8 * 4061 is left untouched.
    EXPECT_EQ(kivsave::ReadWord(image.data()), 2u);
    EXPECT_EQ(kivsave::ReadWord(&image[8 * 4060]), 4062u);
    EXPECT_EQ(image[8 * 4061], 0xEE);  // nothing written after the last pair
}

TEST_F(FrontendFixture, IntegrateStopsAtAKeyZeroOrAnUnknownKey) {
    const uint32_t sfx = kivsave::KeyOf("options_sfx"), mp3 = kivsave::KeyOf("options_mp3");
    OptionsRegistry& registry = options().GetRegistry();
    // Pairs are applied in order until one cannot be: sfx becomes 9, the unknown key ends the
    // pass, and mp3 behind it keeps 5. What was applied before the stop is not rolled back.
    kivsave::Bytes image = kivsave::BuildOptions({{sfx, 9}, {kivsave::KeyOf("gone"), 1}, {mp3, 9}});
    registry.Integrate(image.data(), unsigned(image.size()));
    EXPECT_EQ(Value(6, "options_sfx"), 9);
    EXPECT_EQ(Value(6, "options_mp3"), 5);
    image = kivsave::BuildOptions({{0, 0}, {mp3, 9}});
    registry.Integrate(image.data(), unsigned(image.size()));
    EXPECT_EQ(Value(6, "options_mp3"), 5);
    // A short buffer is read only as far as it goes.
    image = kivsave::BuildOptions({{mp3, 3}});
    // 12 bytes hold one whole pair of 8 and half of another; the pair is applied and the remaining
    // 4 bytes are not taken as a pair.
    registry.Integrate(image.data(), 12);
    EXPECT_EQ(Value(6, "options_mp3"), 3);
}

TEST(OptionsDescriptionTest, BadDescriptionsLeaveNoOptionBehind) {
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"an id off its position",
         R"(<optionspec sets="2"><set id="0" options="0"/><set id="2" options="0"/></optionspec>)"},
        {"an option without tag",
         R"(<optionspec sets="1"><set id="0" options="1"><option gadget="none"/></set></optionspec>)"},
        {"fewer options than counted",
         R"(<optionspec sets="1"><set id="0" options="2"><option tag="a"/></set></optionspec>)"},
        {"fewer sets than counted",
         R"(<optionspec sets="3"><set id="0" options="0"/></optionspec>)"},
        {"no sets attribute", R"(<optionspec><set id="0" options="0"/></optionspec>)"},
        {"a huge count",
         R"(<optionspec sets="2000000000"><set id="0" options="2000000000"><option tag="a"/></set></optionspec>)"},
        {"not a description", R"(<other sets="1"/>)"},
        {"broken XML", R"(<optionspec sets="1"><set id="0")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new manager per row, so that options left by one description cannot hide or cause a
        // failure in the next.
        OptionsManager manager;
        EXPECT_FALSE(manager.ParseSpecText(row.text, unsigned(std::strlen(row.text))));
        // A refused description must leave the manager empty even where option "a" comes before
        // the fault, as in the row that counts two options but has one. Callers then find null and
        // no half-built set.
        EXPECT_EQ(manager.GetNumSets(), 0);
        EXPECT_EQ(manager.GetOption(0, "a"), nullptr);
    }
}

TEST(OptionsDescriptionTest, SlidersCombosAndDefaults) {
    const char text[] = R"(<optionspec version="3" sets="2">
      <set id="0" options="4" back="-1">
        <option tag="flat" gadget="slider" min="3" max="3" default="2"/>
        <option tag="short" gadget="combo" opts="3" opt1="a" opt2="b" default="1"/>
        <option tag="nodefault" gadget="combo" opts="2" opt1="a" opt2="b"/>
        <option tag="range" gadget="slider" min="-2" max="2" default="5"/>
      </set><note/></optionspec>)";
    OptionsManager manager;
    // The length excludes the terminating zero that sizeof counts. The note element fills the
    // second position, so this description passes, whereas a count of 3 with a single child is
    // refused in the test above.
    ASSERT_TRUE(manager.ParseSpecText(text, sizeof text - 1));
    EXPECT_EQ(manager.GetNumSets(), 1);  // the second position is taken by another element
    int value = 0;
    // With min and max both 3 there is nothing to choose, and the option ends up without a value.
    EXPECT_FALSE(manager.GetOption(0, "flat")->GetValue(value));
    Option* combo = manager.GetOption(0, "short");
    ASSERT_TRUE(combo->GetValue(value));
    EXPECT_EQ(value, 0);
    // The cast is unchecked and holds because this option's gadget is a combo; on a slider's data
    // it would be undefined behaviour.
    auto* data = static_cast<OptionGadgetComboData*>(combo->gadgetData);
    // opts says 3 but two choices are given, and the list keeps those two. The bounds follow the
    // list: index 0 can still go up, index 1 is already the last.
    EXPECT_EQ(data->optionKeys.size(), 2u);
    EXPECT_TRUE(data->CanIncrement());
    combo->SetValue(1);
    EXPECT_FALSE(data->CanIncrement());
    EXPECT_TRUE(data->CanDecrement());
    ASSERT_TRUE(manager.GetOption(0, "nodefault")->GetValue(value));
    EXPECT_EQ(value, 0);
    auto* slider = static_cast<OptionGadgetSliderData*>(manager.GetOption(0, "range")->gadgetData);
    // The range -2 to 2 has five positions, 0 to 4. The default of 5 lies beyond the maximum and
    // ends on the last position, so no further increment is possible.
    EXPECT_EQ(slider->GetCurrentIdx(), 4);
    EXPECT_FALSE(slider->CanIncrement());
}

// The options screens reach the same options through their own interface: kinds, links and
// bounds come from the option's gadget data, and a row without a value takes none.
TEST(OptionsDescriptionTest, TheScreensInterfaceAnswersFromTheOptions) {
    const char text[] = R"(<optionspec version="3" sets="2">
      <set id="0" options="2" back="-1">
        <option tag="audio" forward="1"/>
        <option tag="track" gadget="combo" opts="2" opt1="a" opt2="b"/>
      </set>
      <set id="1" options="1" back="0">
        <option tag="sfx" gadget="slider" min="0" max="10" default="0"/>
      </set></optionspec>)";
    OptionsManager manager;
    ASSERT_TRUE(manager.ParseSpecText(text, sizeof text - 1));
    // The same object seen through its base interface, with no copy: the 3 set through this view
    // further down is read back from the manager.
    OptionsSource& screens = manager;
    ASSERT_EQ(screens.GetNumOptions(0), 2);
    FrontendOption* row = screens.GetOptionAt(0, 0);
    EXPECT_STREQ(row->GetTag(), "audio");
    EXPECT_EQ(row->GetForward(), 1);
    EXPECT_EQ(row->GetKind(), FrontendOption::kNoValue);
    EXPECT_FALSE(row->SetValue(1));
    EXPECT_FALSE(row->CanIncrement());
    EXPECT_EQ(screens.GetOption(0, "track")->GetKind(), FrontendOption::kCombo);
    FrontendOption* sfx = screens.GetOption(1, "sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->GetKind(), FrontendOption::kSlider);
    EXPECT_EQ(sfx->GetBack(), 0);
    EXPECT_TRUE(sfx->CanIncrement());
    EXPECT_FALSE(sfx->CanDecrement());
    EXPECT_TRUE(sfx->SetValue(3));
    int value = 0;
    EXPECT_TRUE(manager.GetOption(1, "sfx")->GetValue(value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(screens.GetOption(1, "track"), nullptr);
    // The value side the option renderers show: a slider's range, a combo's shown choice.
    int low = -1, high = -1;
    EXPECT_TRUE(sfx->GetRange(low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
    EXPECT_FALSE(screens.GetOption(0, "track")->GetRange(low, high));
    char shown[16] = "x";
    EXPECT_FALSE(sfx->GetCurrentText(shown, sizeof shown)) << "a slider shows no choice";
    EXPECT_FALSE(row->GetCurrentText(shown, sizeof shown));
    // A combo does have a choice to show, but a buffer of size 0 has no room even for the
    // terminating zero, so the answer is false.
    EXPECT_FALSE(screens.GetOption(0, "track")->GetCurrentText(shown, 0));
}

TEST_F(FrontendFixture, ListenersHearChangesSavesOrEverySignal) {
    Option* sfx = options().GetOption(6, "options_sfx");
    Recorder onChange, onSave;
    onSave.notifyOn = IOptionsAwareness::kNotifyOnSave;
    sfx->RegisterAwareness(&onChange);
    // The second registration of the same listener adds nothing: the change to 8 is heard once.
    sfx->RegisterAwareness(&onChange);
    sfx->RegisterAwareness(&onSave);
    sfx->SetValue(8);
    EXPECT_EQ(onChange.values, std::vector<int>{8});
    EXPECT_TRUE(onSave.values.empty());
    EXPECT_FALSE(options().Save());  // not bound: nothing saved, the save listeners told anyway
    EXPECT_EQ(onSave.values, std::vector<int>{8});
    // An explicit signal reaches both listeners whatever their notifyOn says. They receive the
    // option's current value, 8, and not the argument 2.
    sfx->SignalListeners(2);
    EXPECT_EQ(onChange.values, (std::vector<int>{8, 8}));
    EXPECT_EQ(onSave.values, (std::vector<int>{8, 8}));
    // The recorders live on this stack frame while the option belongs to the fixture and outlives
    // them, so leaving them registered would keep dangling pointers.
    sfx->UnregisterAwareness(&onChange);
    sfx->UnregisterAwareness(&onSave);
}

TEST_F(FrontendFixture, TheLanguageHandlerFollowsTheLanguageOption) {
    LanguageHandler handler;
    std::vector<int> calls;
    // Without captures the lambda converts to a plain function pointer; the vector travels through
    // the user pointer instead.
    auto record = [](LanguageId language, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(language);
    };
    handler.SetLanguage(kLanguageGerman);  // no callbacks: only the save-data language
    handler.RegisterOnChange(record, &calls);
    handler.RegisterOnChange(nullptr, &calls);
    // Unlike an option's listeners, a callback registered twice is called twice, hence the pairs
    // of equal values below. The null callback is skipped, and so is the null option.
    handler.RegisterOnChange(record, &calls);
    handler.LinkOption(nullptr);
    Option* language = options().GetOption(5, "options_applanguage");
    // Linking reports at once: both registrations hear 0, and the German set earlier does not
    // survive.
    handler.LinkOption(language);  // the system language (English without a save-data manager)
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
    language->SetValue(kLanguageFrench);
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1, 1}));
    language->UnregisterAwareness(&handler);
}

// Shared steps for load tests: a recorder on the sfx option, the start of a load, and the wait
// until its last consequences have reached this thread.
class OptionsLoadTest : public SaveFixture {
protected:
    void Start(Recorder& recorder) {
        // Registered before Load, so that no notification of the load can be missed.
        options().GetOption(6, "options_sfx")->RegisterAwareness(&recorder);
        options().Load();
    }
    // Call this before the recorder goes out of scope; the option keeps a pointer to it.
    void Stop(Recorder& recorder) {
        options().GetOption(6, "options_sfx")->UnregisterAwareness(&recorder);
    }
    // An ASSERT in a helper ends the helper alone, so after a timeout the calling test goes on and
    // its own checks may fail as well.
    void LoadFully() {
        ASSERT_TRUE(Pump([&] { return options().IsLoadComplete(); }));
        // Completion can be seen while the handler still holds the client, so wait for both. The
        // frames after it give a second load time to start; without them the next wait could
        // succeed in the gap between the two loads.
        ASSERT_TRUE(Pump([&] { return !handler->HasClient() && options().IsLoadComplete(); }));
        // The current-format load, when one follows, and its listeners on this thread.
        for (int i = 0; i < 20; ++i) Frame();
        ASSERT_TRUE(Pump([&] { return !handler->HasClient(); }));
        Frame();
    }
};

TEST_F(OptionsLoadTest, TheCurrentFileIsAppliedAndHeardOnTheMainThread) {
    WriteStore("OPTS", "OPTDATA.DAT",
               Image(kivsave::BuildOptions(
                   {{kivsave::KeyOf("options_sfx"), 9}, {kivsave::KeyOf("options_cam"), 2}})));
    Recorder recorder;
    Start(recorder);
    LoadFully();
    EXPECT_TRUE(options().IsDataLoaded());
    EXPECT_EQ(Value(6, "options_sfx"), 9);
    EXPECT_EQ(Value(1, "options_cam"), 2);
    EXPECT_EQ(options()
                  .GetRegistry()
                  .FindEntry(kivsave::KeyOf(OptionsManager::kConvertedFromRel1))
                  ->value,
              0);
    // Without this check an empty list would pass the loop unnoticed, and back() on an empty
    // vector is undefined.
    ASSERT_FALSE(recorder.threads.empty());
    for (std::thread::id thread : recorder.threads) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(recorder.values.back(), 9);
    Stop(recorder);
}

TEST_F(OptionsLoadTest, FirstReleaseFilesAreConvertedWithOrWithoutTheirMark) {
    const struct {
        uint32_t mark;
        int sfx;
    } rows[] = {{6, 4}, {7, 3}};  // unmarked first: its stored image is still empty
    // Both rows use the same options object, so values set by the first pass are still there in
    // the second; the order of the rows matters.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mark);
        WriteStore("OPTS", "OPTDATA.DAT",
                   Image(kivsave::BuildRel1(row.mark, {1, 6, 1, 1, 1, 0, 2, 3, 2, 1, 1})));
        Recorder recorder;
        Start(recorder);
        // Complete as soon as the first-release attempt is done; no current-format load follows.
        ASSERT_TRUE(Pump([&] { return options().IsLoadComplete(); }));
        LoadFully();
        // The unmarked file leaves sfx at 4, the description's own value, while the marked one
        // brings 3. Both count as converted, as the next check shows.
        EXPECT_EQ(Value(6, "options_sfx"), row.sfx);
        EXPECT_EQ(options()
                      .GetRegistry()
                      .FindEntry(kivsave::KeyOf(OptionsManager::kConvertedFromRel1))
                      ->value,
                  1);
        if (row.mark == 7) {
            EXPECT_EQ(Value(1, "options_cam"), 6);
            EXPECT_EQ(Value(5, "options_applanguage"), 2);
        }
        Stop(recorder);
    }
}

TEST_F(OptionsLoadTest, WithoutAFileTheDescriptionsValuesStayAndNoDialogShows) {
    Recorder recorder;
    Start(recorder);
    LoadFully();
    // Load complete means that the attempts are over, not that data was found; callers need both
    // answers to tell the cases apart.
    EXPECT_FALSE(options().IsDataLoaded());
    EXPECT_EQ(Value(6, "options_sfx"), 4);
    EXPECT_NE(UiSystem::UiManager::ms_currentContext
                  ? UiSystem::UiManager::ms_currentContext->GetRoot()
                  : nullptr,
              G(SduHandler::kDialogRoot));
    // With nothing applied there is no change to report, so listeners stay silent.
    EXPECT_TRUE(recorder.values.empty());
    Stop(recorder);
}

TEST_F(OptionsLoadTest, ASavedFileLoadsBackAndACutSaveKeepsThePreviousOne) {
    // 2 differs from the description's 4, so reading it back later proves that it came from the
    // file.
    options().GetOption(6, "options_sfx")->SetValue(2);
    ASSERT_TRUE(options().Save());
    // Save returns before the file is written. The handler must have let go of the client before
    // the file is read or another save is requested.
    ASSERT_TRUE(Pump([&] { return !handler->HasClient(); }));
    EXPECT_EQ(ReadStore("OPTS", "OPTDATA.DAT").size(), OptionsManager::kStoredSize);

    // The next save is cut short on the card: the user cancels the retry.
    options().GetOption(6, "options_sfx")->SetValue(10);
    // The card fails after 100 bytes, far less than the stored size, so the write breaks off
    // inside the file.
    ASSERT_EQ(kivTestFailWritesAfter("savedata0", 100), 0);
    // True means that the request was accepted; the failed write shows up later, as the dialog.
    ASSERT_TRUE(options().Save());
    EXPECT_NE(Answer(UiSystem::kActionCancel), "(no dialog)");
    ASSERT_TRUE(Pump([&] { return !handler->HasClient(); }));
    kivTestFailWritesAfter("savedata0", -1);

    // Every possible source now has its own value: 2 from the first save, 10 from the cut one, 7
    // if the load applies nothing, and 4 from the description. Reading 2 therefore proves that the
    // earlier file survived and was loaded.
    options().GetOption(6, "options_sfx")->SetValue(7);
    Recorder recorder;
    Start(recorder);
    LoadFully();
    EXPECT_EQ(Value(6, "options_sfx"), 2);
    Stop(recorder);
}

}  // namespace
