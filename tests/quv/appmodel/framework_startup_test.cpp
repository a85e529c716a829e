// Framework start-up and shutdown: locale and formats from the system parameters, the draw
// mode against the shared frame buffer, the default resolution table, the factories and the
// pools, and SetMode in the shared modes.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <string>

#include "framework_fixture.h"
#include "graphics/surface/display_surface.h"
#include "misc/datetime/datetime.h"
#include "toplevel/framework_factories.h"
#include "toplevel/plugin_param_bridge.h"
#include "widget/screen.h"

namespace kiv::test {
namespace {

using quv::Framework;

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

std::u16string Formatted(const char16_t* format) {
    const quv::datetime::DateTime when(2024, 3, 9, 14, 5, 0, 0);
    char16_t buf[64] = {};
    when.Format(buf, 64, format);
    return buf;
}

TEST_F(FrameworkTest, LocaleFollowsTheSystemLanguage) {
    struct Row {
        const char* lang;
        bool fail;
        quv::Locale want;
    };
    for (const Row& row : {Row{"7", false, quv::Locale_JP}, Row{"16", false, quv::Locale_ZH_S},
                           Row{"17", false, quv::Locale_JP}, Row{"1", true, quv::Locale_JP},
                           Row{"0", false, quv::Locale_EN}}) {
        SCOPED_TRACE(std::string(row.lang) + (row.fail ? " failed" : ""));
        ScopedEnv lang("KIV_LANG", row.lang);
        kivTestSetSystemParamError(row.fail ? -1 : 0);
        EXPECT_EQ(Framework::InitParam().locale, row.want);
    }
    kivTestSetSystemParamError(0);
}

TEST_F(FrameworkTest, DateAndTimeFormatsFollowTheSystemParameters) {
    struct Row {
        const char* date;
        const char* time;
        std::u16string want_date, want_time;
    };
    // A value out of range keeps the format the row before left.
    for (const Row& row :
         {Row{"0", "0", u"2024/3/9", u"2:05 PM"}, Row{"1", "1", u"9/3/2024", u"14:05"},
          Row{"2", "2", u"3/9/2024", u"14:05"}, Row{"3", "0", u"3/9/2024", u"2:05 PM"}}) {
        SCOPED_TRACE(std::string(row.date) + " " + row.time);
        ScopedEnv date("KIV_DATEFMT", row.date);
        ScopedEnv time("KIV_TIMEFMT", row.time);
        Start();
        EXPECT_EQ(Formatted(u"%x"), row.want_date);
        EXPECT_EQ(Formatted(u"%X"), row.want_time);
        fw.reset();
    }
}

TEST_F(FrameworkTest, ModeFallsBackWithoutTheSharedFrameBuffer) {
    struct Row {
        uint32_t mode;
        bool hidden;
        uint32_t want_mode;
        int want_fb;  // the root display's frame-buffer mode
    };
    for (const Row& row : {
             Row{Framework::Mode_Normal, false, Framework::Mode_Normal, 0},
             Row{Framework::Mode_Shell, false, Framework::Mode_Shell, 1},
             Row{Framework::Mode_Application, false, Framework::Mode_Application, 2},
             Row{Framework::Mode_ApplicationB, false, Framework::Mode_ApplicationB, 3},
             Row{Framework::Mode_ApplicationC, false, Framework::Mode_ApplicationC, 2},
             Row{Framework::Mode_Application, true, Framework::Mode_Normal, 0},
             Row{Framework::Mode_ApplicationB, true, Framework::Mode_Normal, 0},
             Row{Framework::Mode_ApplicationC, true, Framework::Mode_Normal, 0},
             Row{Framework::Mode_CommonDialog, false, Framework::Mode_CommonDialog, 4},
         }) {
        SCOPED_TRACE(::testing::Message() << row.mode << (row.hidden ? " hidden" : ""));
        kivTestReset();
        // The shell's buffer exists for the application modes unless it is hidden.
        quv::graph::SurfacePtr shell;
        kivTestHideSharedFb(row.hidden ? 1 : 0);
        Framework::InitParam param;
        param.mode = row.mode;
        Start(param);
        EXPECT_EQ(fw->GetMode(), row.want_mode);
        EXPECT_EQ((fw->GetOption() & Framework::FrameworkOption_OneFrameMode) != 0,
                  row.mode == Framework::Mode_CommonDialog);
        ASSERT_NE(quv::fwsys::RootScreen(), nullptr);
        const quv::graph::SurfacePtr& surface = quv::fwsys::RootScreen()->GetSurface();
        EXPECT_EQ(
            surface
                ? int(static_cast<quv::graph::DisplaySurface*>(surface.get())->GetFrameBufferMode())
                : -1,
            row.want_fb);
        fw.reset();
    }
}

TEST_F(FrameworkTest, SetModeActsOnlyInModeApplicationC) {
    Framework::InitParam param;
    param.mode = Framework::Mode_ApplicationC;
    Start(param);
    EXPECT_EQ(fw->GetMode_ApplicationC(), 2);
    for (const auto& [mode, want] :
         {std::pair{3u, 3}, std::pair{7u, 2}, std::pair{3u, 3}, std::pair{2u, 2}}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(fw->SetMode(mode), 0);
        EXPECT_EQ(fw->GetMode_ApplicationC(), want);
    }
    fw.reset();
    param.mode = Framework::Mode_Application;
    Start(param);
    for (uint32_t mode : {2u, 3u, 7u}) EXPECT_EQ(fw->SetMode(mode), -1);
    EXPECT_EQ(fw->GetMode_ApplicationC(), -1);
}

TEST_F(FrameworkTest, StartUpRegistersTheFactoriesAndTheDefaultResolutions) {
    Start();
    EXPECT_EQ(Framework::Instance(), fw.get());
    const quv::WFactorys* table = quv::Plugin::GetWFactoryTable();
    for (const char* name : {"page", "group", "plane", "box", "dialog", "toolbar"})
        EXPECT_EQ(table->count(name), 1u) << name;
    std::unique_ptr<quv::VersatileParam> page_style(
        quv::param_bridge::StyleParam(quv::Plugin::CallFactoryStyle("page")));
    EXPECT_NE(page_style, nullptr);
    const quv::ui::Environment* env = fw->GetEnvironmentInstance();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetResolutionInfoNum(), 4);
    EXPECT_EQ(env->GetResolutionId(), 1u);
    EXPECT_EQ(Framework::s_default_resolution_info[1].m_rolled_w, 544);
    // Widgets play their sounds through the framework.
    ASSERT_EQ(env->GetPlaySoundCallback(), &Framework::PlaySoundForWidget);
    EXPECT_EQ(env->GetPlaySoundUserData(), fw.get());
    EXPECT_EQ(env->GetPlaySoundCallback()(1, 1.0f, false, env->GetPlaySoundUserData()), 0);
    // Pools of size 0: the widget system reserves its own and the framework frees them.
    fw.reset();
    Framework::InitParam param;
    param.surface_pool_size = 0;
    param.text_surface_pool_size = 0;
    fw = std::make_unique<Framework>(param);
    EXPECT_NE(Framework::s_wutil_param.graphics.surf_def_pool_addr, nullptr);
    EXPECT_EQ(Framework::s_wutil_param.graphics.surf_def_pool_size, 0x800000);
    EXPECT_NE(Framework::s_wutil_param.graphics.text_pool_addr, nullptr);
    fw.reset();
    EXPECT_EQ(Framework::s_wutil_param.graphics.surf_def_pool_addr, nullptr);
    EXPECT_EQ(Framework::Instance(), nullptr);
    EXPECT_EQ(Framework::PlaySoundForWidget(1, 1.0f, false, nullptr), -1);
}

}  // namespace
}  // namespace kiv::test
