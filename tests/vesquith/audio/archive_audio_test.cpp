// Sound from registered archives: a sound bank filled by a queued load, and a music track
// streamed out of an archive into the WAV sink.
#include <gtest/gtest.h>
#include <kiv/audiodec.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Audio/MusicPlayer.h"
#include "Audio/SoundManager.h"
#include "reference_pcm.h"
#include "sound_writer.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

using archive_manager_test::ArchiveFixture;
using archive_manager_test::Pack;
using archive_manager_test::Pattern;

// The player and the banks take their memory from the fixture's engine memory manager.
class ArchiveAudioTest : public ArchiveFixture {
protected:
    SoundManager sounds;
};

TEST_F(ArchiveAudioTest, SoundBanksLoadThroughQueuedRequests) {
    const kivlodex::Bytes bank = Pattern(5000, 3);
    const std::string path = Write("sounds.lodex", Pack({{"ui.bnk", bank, false}}));
    const int id = manager->Register(0, path.c_str(), nullptr, true);
    ASSERT_GT(id, 0);
    struct Case {
        const char* what;
        int archive;
        const char* name;
        bool made;
        unsigned size;
    } cases[] = {{"bank", id, "ui.bnk", true, 5000},
                 {"missing name: loaded empty", id, "none.bnk", true, 0},
                 {"unregistered archive", 77, "ui.bnk", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bank* loaded =
            manager->RequestSoundBank(c.archive, c.name, ArchiveManager::kPriority1, nullptr);
        ASSERT_EQ(loaded != nullptr, c.made);
        if (!loaded) continue;
        loaded->WaitForLoad();
        EXPECT_TRUE(loaded->IsLoaded());
        EXPECT_FALSE(loaded->IsReady());  // banks never play
        ASSERT_TRUE(loaded->Data());
        EXPECT_EQ(loaded->Data()->GetSize(), c.size);
        if (c.size) {
            EXPECT_EQ(std::memcmp(loaded->Data()->GetData(), bank.data(), c.size), 0);
        }
        delete loaded;
    }
}

// The track is stored in the archive; the player reads it through the archive streamer and
// writes the reference decoder's PCM at the starting volume of 0.25.
TEST_F(ArchiveAudioTest, ATrackPlayedFromAnArchive) {
    KivAudiodecInitParam param = {8, 1};
    ASSERT_EQ(kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param), 0);
    kivsound::ToneSpec tone;
    tone.seconds = 0.5;
    const std::string mp3 = kivsound::Mp3File(tone, {128, false});
    ASSERT_FALSE(mp3.empty());
    const std::string path =
        Write("music.lodex", Pack({{"cover.bin", Pattern(900, 1), false},
                                   {"track.mp3", kivlodex::Bytes(mp3.begin(), mp3.end()), true}}));
    const int id = manager->Register(0, path.c_str(), nullptr, true);
    ASSERT_GT(id, 0);
    const std::filesystem::path sink = folder.Host() / "out.wav";
    setenv("KIV_AUDIO", sink.c_str(), 1);
    {
        MusicPlayer player(MusicPlayer::kMp3, nullptr, false);
        player.SetStreamSource(MusicPlayer::kArchive, id);
        MusicPlayerRequest request{-1, "track.mp3", 0, nullptr, nullptr, nullptr, nullptr, 0.0f};
        ASSERT_TRUE(player.RequestRegister(request));
        for (int i = 0; i < 4000 && player.GetState() != MusicPlayer::kFinished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(player.GetState(), MusicPlayer::kFinished);
        // A name the archive lacks fails the register step.
        ASSERT_TRUE(player.RequestUnregister());
        for (int i = 0; i < 4000 && player.GetState() != MusicPlayer::kIdle; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MusicPlayerRequest missing{-1, "none.mp3", 0, nullptr, nullptr, nullptr, nullptr, 0.0f};
        ASSERT_TRUE(player.RequestRegister(missing));
        for (int i = 0; i < 4000 && player.GetState() == MusicPlayer::kIdle; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(player.GetState(), MusicPlayer::kStopped);
    }
    unsetenv("KIV_AUDIO");
    kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3);
    const std::vector<short> expected = ReferencePcmAtStartVolume(mp3);
    const std::vector<short> got = SinkPcm(sink);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

}  // namespace
