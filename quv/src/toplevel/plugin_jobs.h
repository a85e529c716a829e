// The job items by which the framework builds plugins and tears them down on the default
// queue's worker, finishing each request on the main thread.
#pragma once

#include "job/job_item.h"
#include "toplevel/framework.h"

namespace quv {

class Job_PluginLoad : public job::JobItem {
public:
    explicit Job_PluginLoad(Framework::ConstructPluginData* data)
        : JobItem("Job_PluginLoad"), m_data(data) {}
    int32_t Run() override;
    void Finish(int32_t result) override;

private:
    Framework::ConstructPluginData* m_data;
};

class Job_PluginUnLoad : public job::JobItem {
public:
    explicit Job_PluginUnLoad(Framework::DestructPluginData* data)
        : JobItem("Job_PluginUnLoad"), m_data(data) {}
    int32_t Run() override;
    void Finish(int32_t result) override;

private:
    Framework::DestructPluginData* m_data;
};

}  // namespace quv
