// Helpers of the parameter-set tests: a file that records what is written to it and can fail,
// and resource text compiled in-process into a CXML document.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "misc/file/file.h"
#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource_compiler.h"
#include "toplevel/idparam.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/versatile_param.h"

namespace kiv::test {

// Keeps every byte written. Write number `fail_at` (counted from 0) writes only `short_by`
// fewer bytes, or returns `error` when it is set; every later write is refused the same way.
class RecordingFile : public quv::File {
public:
    int32_t Write(const void* buf, size_t count) override {
        const int index = writes++;
        if (fail_at >= 0 && index >= fail_at) {
            if (error != 0) return error;
            const size_t kept = count > short_by ? count - short_by : 0;
            text.append(static_cast<const char*>(buf), kept);
            return static_cast<int32_t>(kept);
        }
        text.append(static_cast<const char*>(buf), count);
        return static_cast<int32_t>(count);
    }

    std::string text;
    int writes = 0;
    int fail_at = -1;
    size_t short_by = 1;
    int32_t error = 0;

    int32_t GetFileType() override { return 0; }
    uint32_t GetCapability() override { return 0; }
    int64_t GetFileSize() override { return static_cast<int64_t>(text.size()); }
    int32_t Open(const OpenArg*) override { return 0; }
    int32_t OpenAsync(const OpenArg*) override { return 0; }
    int32_t Close() override { return 0; }
    int32_t CloseAsync() override { return 0; }
    bool IsOpened() override { return true; }
    bool IsEof() override { return false; }
    int32_t Abort() override { return 0; }
    int32_t Read(void*, size_t) override { return 0; }
    int32_t ReadAsync(void*, size_t) override { return 0; }
    int32_t WriteAsync(const void* buf, size_t count) override { return Write(buf, count); }
    int64_t Seek(int64_t, int32_t) override { return 0; }
    int32_t SeekAsync(int64_t, int32_t) override { return 0; }
    int32_t Flush() override { return 0; }
    int32_t FlushSync() override { return 0; }
    int32_t WaitAsync(Result*) override { return 0; }
    int32_t PollAsync(Result*) override { return 0; }
};

inline std::string DataPath(const std::string& name) {
    return std::string(KIV_APPMODEL_DATA) + "/" + name;
}

// A resource text file compiled and loaded; elements are found by tag below the root's tables.
class CompiledText {
public:
    explicit CompiledText(const std::string& path) {
        rcc::CompileResult result = rcc::CompileResource(path);
        EXPECT_EQ(result.error, "");
        bytes_ = std::move(result.rco);
        EXPECT_EQ(doc_.CreateFromBuffer(bytes_.data(), bytes_.size(), false), 0);
    }

    // Compiles resource text through a temporary file named after the process (the plain and
    // the sanitized build may run at once).
    static std::unique_ptr<CompiledText> FromText(const std::string& text) {
        const std::string path =
            ::testing::TempDir() + "param_text_" + std::to_string(getpid()) + ".xml";
        std::ofstream(path, std::ios::binary) << text;
        auto compiled = std::make_unique<CompiledText>(path);
        std::remove(path.c_str());
        return compiled;
    }

    // The first element named `tag` in any table of the root.
    quv::cxml::Element Find(const char* tag) {
        const quv::cxml::Element root = doc_.GetDocumentElement();
        for (quv::cxml::Element table = root.GetFirstChild(); table;
             table = table.GetNextSibling()) {
            const quv::cxml::Element found = quv::cxml::util::FindChildElement(table, tag);
            if (found) return found;
        }
        ADD_FAILURE() << "no element " << tag;
        return quv::cxml::Element();
    }

    // The child `tag` of the first `parent` element whose "id" is `id`.
    quv::cxml::Element Find(const char* parent, const char* tag, const char* id) {
        const quv::cxml::Element found =
            quv::cxml::util::FindChildElement(Find(parent), tag, "id", quv::IDParam(id).m_idhash);
        EXPECT_TRUE(found) << tag << " " << id;
        return found;
    }

private:
    rcc::Bytes bytes_;
    quv::cxml::Document doc_;
};

// The resource text of a style table holding `style` alone, the style at level 2.
inline std::string StyleTableText(quv::VersatileParam& style) {
    auto* file = new RecordingFile;
    quv::FilePtr out(file);
    using quv::ResourceParam;
    EXPECT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_HEADER, 0), 0);
    EXPECT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_STYLETABLE_BEGIN, 1), 0);
    EXPECT_EQ(style.Write(out, 0, 2), 0);
    EXPECT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_STYLETABLE_END, 1), 0);
    EXPECT_EQ(ResourceParam::Write(out, ResourceParam::STATICWRITETYPE_TAG_FOOTER, 0), 0);
    return file->text;
}

}  // namespace kiv::test
