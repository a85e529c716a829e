#include "misc/module/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The test module calls this from its entries.
std::string module_events;
extern "C" void kiv_test_module_event(const char* event) {
    module_events += event;
    module_events += ' ';
}

namespace {

using quv::Module;

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { module_events.clear(); }
    const char* path = KIV_TEST_MODULE_PATH;
};

TEST_F(ModuleTest, HandlesToOnePathShareOneLoadAndStart) {
    auto first = std::make_unique<Module>(path, "", Module::Option_UseInterface);
    auto second = std::make_unique<Module>(path, "", Module::Option_None);
    EXPECT_EQ(module_events, "start ");
    EXPECT_NE(second->GetInterface(1), nullptr) << "the second shares the first's interfaces";
    EXPECT_EQ(*static_cast<int*>(second->GetInterface(3)), 3);
    first.reset();
    EXPECT_EQ(module_events, "start ");
    second.reset();
    EXPECT_EQ(module_events, "start stop ");
}

TEST_F(ModuleTest, InterfacesAreFoundByExactVersion) {
    Module module(path, "", Module::Option_UseInterface);
    EXPECT_EQ(*static_cast<int*>(module.GetInterface(1)), 1);
    EXPECT_EQ(module.GetInterface(2), nullptr) << "between two registered versions";
    EXPECT_EQ(module.GetInterface(0), nullptr);
    int replacement = 7;
    module.SetInterface(3, &replacement);
    EXPECT_EQ(module.GetInterface(3), &replacement);
}

TEST_F(ModuleTest, WithoutUseInterfaceTheModuleRegistersNothing) {
    Module module(path, "", Module::Option_None);
    EXPECT_EQ(module_events, "start ");
    EXPECT_EQ(module.GetInterface(1), nullptr);
}

TEST_F(ModuleTest, AModuleThatDoesNotLoadReportsAndHasNoInterfaces) {
    testing::internal::CaptureStdout();
    {
        Module module("host0:no/such/module.so", "", Module::Option_UseInterface);
        EXPECT_EQ(module.GetInterface(1), nullptr);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("load host0:no/such/module.so failed 0x"), 0u) << out;
    EXPECT_NE(out.find("start host0:no/such/module.so module failed 0x"), std::string::npos);
    EXPECT_NE(out.find("stop host0:no/such/module.so failed 0x"), std::string::npos);
    EXPECT_EQ(module_events, "");
}

}  // namespace
