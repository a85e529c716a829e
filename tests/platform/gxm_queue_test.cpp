// The display queue, shared sync objects and program registration.
#include <kiv/gxm.h>
#include <kiv/gxm_internal.h>
#include <kiv/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "gxm/program_format.h"

namespace {

std::mutex g_mutex;
std::vector<int> g_shown;

void RecordFlip(const void* data) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_shown.push_back(*static_cast<const int*>(data));
}

TEST(GxmDisplayQueue, RunsCallbacksInOrderOnCopiesOfTheData) {
    g_shown.clear();
    KivGxmDisplayQueue* queue = nullptr;
    ASSERT_EQ(kivGxmDisplayQueueCreate(2, RecordFlip, sizeof(int), &queue), 0);
    KivGxmSyncObject* sync = nullptr;
    ASSERT_EQ(kivGxmSyncObjectCreate(&sync), 0);
    for (int i = 0; i < 50; ++i) {
        int data = i;
        ASSERT_EQ(kivGxmDisplayQueueAddEntry(queue, sync, sync, &data), 0);
        data = -1;  // the queue holds its own copy
    }
    ASSERT_EQ(kivGxmDisplayQueueFinish(queue), 0);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ASSERT_EQ(g_shown.size(), 50u);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(g_shown[i], i);
    }
    EXPECT_EQ(kivGxmDisplayQueueDestroy(queue), 0);
    kivGxmSyncObjectDestroy(sync);
}

void RecordFlipLate(const void* data) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a display thread held up
    RecordFlip(data);
}

// On the virtual blank (the tests' setting) an entry is shown before the call that adds it
// returns, so that the frame after it reads the input of the next blank: a scripted run is
// exact however late the display thread runs.
TEST(GxmDisplayQueue, OnTheVirtualBlankShowsEachEntryBeforeAddingReturns) {
    setenv("KIV_VBLANK", "virtual", 1);
    kivTestReset();
    g_shown.clear();
    KivGxmDisplayQueue* queue = nullptr;
    ASSERT_EQ(kivGxmDisplayQueueCreate(2, RecordFlipLate, sizeof(int), &queue), 0);
    KivGxmSyncObject* sync = nullptr;
    ASSERT_EQ(kivGxmSyncObjectCreate(&sync), 0);
    for (int i = 0; i < 10; ++i) {
        int data = i;
        ASSERT_EQ(kivGxmDisplayQueueAddEntry(queue, sync, sync, &data), 0);
        std::lock_guard<std::mutex> lock(g_mutex);
        ASSERT_EQ(g_shown.size(), size_t(i + 1));
        EXPECT_EQ(g_shown.back(), i);
    }
    EXPECT_EQ(kivGxmDisplayQueueDestroy(queue), 0);
    kivGxmSyncObjectDestroy(sync);
}

TEST(GxmSyncObjects, SharedKeysFindTheirObjects) {
    KivGxmSyncObject* mine = nullptr;
    ASSERT_EQ(kivGxmSyncObjectCreate(&mine), 0);
    ASSERT_EQ(kivGxmSyncObjectCreateShared(1, mine), 0);
    KivGxmSyncObject* opened = nullptr;
    ASSERT_EQ(kivGxmSyncObjectOpenShared(1, &opened), 0);
    EXPECT_EQ(opened, mine);
    EXPECT_EQ(kivGxmSyncObjectCloseShared(1, opened), 0);
    EXPECT_LT(kivGxmSyncObjectCloseShared(1, opened), 0);  // not open any more
    // A key nobody published still opens: the publishing side is simulated.
    KivGxmSyncObject* simulated = nullptr;
    ASSERT_EQ(kivGxmSyncObjectOpenShared(77, &simulated), 0);
    EXPECT_NE(simulated, nullptr);
    EXPECT_EQ(kivGxmSyncObjectCloseShared(77, simulated), 0);
    EXPECT_EQ(kivGxmSyncObjectDeleteShared(1), 0);
    kivGxmSyncObjectDestroy(mine);
}

TEST(GxmPrograms, RegisteredProgramsAnswerByNameAndSemantic) {
    using kivhost::gxm::ParameterType;
    kivhost::gxm::ProgramContent content;
    content.uniform_words = 20;
    content.glsl = "void main() { gl_Position = in_pos; }";
    using kivhost::gxm::MakeParameter;
    content.parameters = {
        MakeParameter("in_pos", 0, ParameterType::kVec4, 0, KIV_GXM_PARAMETER_SEMANTIC_POSITION),
        MakeParameter("in_nor", 0, ParameterType::kVec4, 4, KIV_GXM_PARAMETER_SEMANTIC_NORMAL),
        MakeParameter("ModelViewProjection", 1, ParameterType::kMat4, 0, 0),
        MakeParameter("Color", 1, ParameterType::kVec4, 16, 0)};
    const auto binary = kivhost::gxm::EncodeProgram(content);
    EXPECT_EQ(binary.size() % 4, 0u);
    EXPECT_LE(kivhost::gxm::ProgramExactSize(binary.data()), binary.size());
    EXPECT_GT(kivhost::gxm::ProgramExactSize(binary.data()) + 4, binary.size());

    KivGxmShaderPatcherParams params{nullptr, nullptr};
    KivGxmShaderPatcher* patcher = nullptr;
    ASSERT_EQ(kivGxmShaderPatcherCreate(&params, &patcher), 0);
    KivGxmShaderPatcherId id = 0;
    ASSERT_EQ(kivGxmShaderPatcherRegisterProgram(
                  patcher, reinterpret_cast<const KivGxmProgram*>(binary.data()), &id),
              0);
    ASSERT_NE(id, 0u);
    const KivGxmProgram* program = kivGxmShaderPatcherGetProgramFromId(id);
    const auto* color = kivGxmProgramFindParameterByName(program, "Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(kivGxmProgramParameterGetCategory(color), KIV_GXM_PARAMETER_CATEGORY_UNIFORM);
    EXPECT_EQ(kivGxmProgramParameterGetResourceIndex(color), 16u);
    EXPECT_EQ(kivGxmProgramFindParameterByName(program, "Missing"), nullptr);
    const auto* normal =
        kivGxmProgramFindParameterBySemantic(program, KIV_GXM_PARAMETER_SEMANTIC_NORMAL, 0);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(kivGxmProgramParameterGetResourceIndex(normal), 4u);
    EXPECT_EQ(kivGxmProgramFindParameterBySemantic(program, KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD, 0),
              nullptr);
    // A uniform write lands at the parameter's word; a null parameter is refused.
    float buffer[20] = {};
    const float value[4] = {1, 2, 3, 4};
    EXPECT_EQ(kivGxmSetUniformDataF(buffer, color, 0, 4, value), 0);
    EXPECT_EQ(buffer[16], 1);
    EXPECT_EQ(buffer[19], 4);
    EXPECT_LT(kivGxmSetUniformDataF(buffer, nullptr, 0, 4, value), 0);
    EXPECT_LT(kivGxmSetUniformDataF(buffer, color, 2, 4, value), 0);  // past the v4
    // An offset whose sum with the count wraps around is past the v4 as well.
    EXPECT_LT(kivGxmSetUniformDataF(buffer, color, 0xFFFFFFFFu, 2, value), 0);

    // Damaged binaries are refused with id 0.
    // Damaged binaries are refused with id 0: a wrong magic, an absurd or a truncated size.
    for (uint32_t size : {0u, 0x7FFFFFFFu, 30u}) {
        std::vector<uint8_t> damaged = binary;
        if (size == 0) {
            damaged[0] = 'X';
        } else {
            std::memcpy(&damaged[12], &size, 4);
        }
        KivGxmShaderPatcherId bad = 99;
        EXPECT_LT(kivGxmShaderPatcherRegisterProgram(
                      patcher, reinterpret_cast<const KivGxmProgram*>(damaged.data()), &bad),
                  0);
        EXPECT_EQ(bad, 0u);
    }
    // A uniform past the program's uniform words would be written outside its buffer.
    content.parameters.push_back(MakeParameter("Beyond", 1, ParameterType::kVec4, 20, 0));
    const auto beyond = kivhost::gxm::EncodeProgram(content);
    KivGxmShaderPatcherId bad = 99;
    EXPECT_LT(kivGxmShaderPatcherRegisterProgram(
                  patcher, reinterpret_cast<const KivGxmProgram*>(beyond.data()), &bad),
              0);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(kivGxmShaderPatcherDestroy(patcher), 0);
}

}  // namespace
