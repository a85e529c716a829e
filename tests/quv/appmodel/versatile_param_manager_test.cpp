/*
 * Files sets under a tag and an identifier in a manager, then checks lookup, replacement, walking
 * and destruction. The sets report their own end into a log that the test owns, so what the
 * manager destroyed, and in which order, can be read after the fact. The log has to outlive the
 * manager, which is why the tests declare it first.
 */
#include "versatileparam/versatile_param_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "versatileparam/versatile_param.h"

namespace {

using quv::IDParam;
using quv::VersatileParamManager;

// A set that logs its destruction by name.
class NamedSet : public quv::VersatileParam {
public:
    NamedSet(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~NamedSet() override { log_->push_back(name_); }
    const std::string name_;

private:
    std::vector<std::string>* log_;
};

// The cast is unchecked, so a manager passed through here may hold NamedSet objects or null and
// nothing else. A missing set gives the text "null", which lets a table row expect a failed lookup
// like a found one.
std::string NameOf(quv::VersatileParam* p) {
    return p != nullptr ? static_cast<NamedSet*>(p)->name_ : "null";
}

TEST(VersatileParamManager, FindsByTagAndIdentifierValue) {
    std::vector<std::string> log;
    VersatileParamManager manager;
    EXPECT_TRUE(manager.Empty());
    EXPECT_EQ(manager.FindParam("style_button", IDParam("x")), nullptr);
    // Checked again because a lookup that misses must not leave an entry behind.
    EXPECT_TRUE(manager.Empty());

    // "b" is filed before "a", so the lookup without a tag further down would return "b/shared" if
    // it went by filing order.
    manager.AddParam("b", IDParam("shared"), new NamedSet("b/shared", &log));
    manager.AddParam("a", IDParam("shared"), new NamedSet("a/shared", &log));
    manager.AddParam(nullptr, IDParam("blank"), new NamedSet("/blank", &log));

    struct Case {
        const char* tag;
        IDParam id;
        const char* found;
    } cases[] = {
        {"a", IDParam("shared"), "a/shared"},
        // Identifiers match by value alone.
        {"b", IDParam(IDParam("shared").m_idhash), "b/shared"},
        // A null tag and the empty tag are one tag.
        {"", IDParam("blank"), "/blank"},
        {nullptr, IDParam("blank"), "/blank"},
        {"a", IDParam("blank"), "null"},
        {"c", IDParam("shared"), "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        EXPECT_EQ(NameOf(manager.FindParam(c.tag, c.id)), c.found);
    }
    // Any tag: the first in tag order.
    EXPECT_EQ(NameOf(manager.FindParam(IDParam("shared"))), "a/shared");
    EXPECT_EQ(manager.FindParam(IDParam("none")), nullptr);
}

TEST(VersatileParamManager, ReplacingDestroysTheEarlierSetButNotTheSameOne) {
    std::vector<std::string> log;
    VersatileParamManager manager;
    auto* first = new NamedSet("first", &log);
    manager.AddParam("t", IDParam("id"), first);
    // The same set filed again stays alive.
    manager.AddParam("t", IDParam("id"), first);
    // Destroying the earlier set without comparing pointers would free the set being filed, and
    // the log would already hold "first".
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.FindParam("t", IDParam("id")), first);

    manager.AddParam("t", IDParam(IDParam("id").m_idhash), new NamedSet("second", &log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(NameOf(manager.FindParam("t", IDParam("id"))), "second");
}

TEST(VersatileParamManager, WalksAndDestroysInTagThenValueOrder) {
    struct Entry {
        std::string tag;
        uint32_t hash;
        std::string name;
    };
    std::vector<Entry> entries;
    std::vector<std::string> log, walked;
    {
        // The inner scope ends the manager before the comparison, so the log is complete by then.
        VersatileParamManager manager;
        for (const char* tag : {"zeta", "alpha", "mid"}) {
            // Nine sets go in with the tags out of order. The identifiers sort by hash and not by
            // letter, so the expected order is computed from m_idhash instead of being written
            // out.
            for (const char* id : {"p", "q", "r"}) {
                const std::string name = std::string(tag) + "/" + id;
                entries.push_back({tag, IDParam(id).m_idhash, name});
                manager.AddParam(tag, IDParam(id), new NamedSet(name, &log));
            }
        }
        // A null entry is walked and skipped by the destruction.
        manager.AddParam("mid", IDParam("n"), nullptr);
        entries.push_back({"mid", IDParam("n").m_idhash, "null"});

        for (auto it = manager.Begin(); it != manager.End(); it++)
            walked.push_back(it.GetTag() + ":" + NameOf(it.GetParam()));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.hash < b.hash;
    });
    std::vector<std::string> expected_walk, expected_log;
    for (const Entry& e : entries) {
        expected_walk.push_back(e.tag + ":" + e.name);
        // The null entry counts for the walk alone: ten entries are walked and nine destructions
        // logged.
        if (e.name != "null") expected_log.push_back(e.name);
    }
    EXPECT_EQ(walked, expected_walk);
    EXPECT_EQ(log, expected_log);
}

TEST(VersatileParamManager, AnEmptyManagerWalksNothing) {
    VersatileParamManager manager;
    EXPECT_FALSE(manager.Begin() != manager.End());
}

}  // namespace
