// Touch panels: samples converted to the 480 x 272 y-up touch space and contacts per report id.
#include "Input/Touch.h"

namespace {
// Polls the panels through a replaceable table of platform calls and turns raw reports into
// contacts indexed by sensor and report id. Initialise must run first: it fetches the panel sizes
// that ProcessSample scales by, and samples of a panel without a size are dropped. Update then
// brackets its reads with PreUpdate and PostUpdate, and between them ProcessSample compares the
// ids of a sample with the stored contacts to find which begin, go on or end. Listeners hear of
// beginnings and ends; movement is read from the contact itself.
constexpr KivUInt32 kMaxSamples = 64;

const Touch::Platform* g_platform = &Touch::kHostPlatform;
}  // namespace

const Touch::Platform Touch::kHostPlatform = {kivTouchGetPanelInfo, kivTouchSetSamplingState,
                                              kivTouchGetSamplingState, kivTouchRead};

// Keeps the pointer and copies nothing, so the table must live as long as it is in place. It is
// shared by the whole process, not held per Touch object.
void Touch::SetPlatform(const Platform* platform) {
    g_platform = platform ? platform : &kHostPlatform;
}

// The back panel starts disabled, so Initialise stops its sampling until EnableSensor is called.
Touch::Touch()
    : m_sensorInfo{{KIV_TOUCH_PORT_FRONT, "FRONT", true, 0, 0},
                   {KIV_TOUCH_PORT_BACK, "BACK", false, 0, 0}} {
    // A fresh contact carries kAnySensor (3); the real index is stamped here because listeners get
    // only the contact and may use its sensor as an array index.
    for (int32_t sensor = 0; sensor < kNumSensors; ++sensor)
        for (Contact& contact : m_contacts[sensor]) contact.sensor = sensor;
}

bool Touch::Initialise() {
    for (SensorInfo& info : m_sensorInfo) {
        KivTouchPanelInfo panel{};
        // A failure here does not fail Initialise: this panel and those after it keep size 0, and
        // sampling is still set up below.
        if (g_platform->getPanelInfo(info.port, &panel) < 0) break;
        info.width = panel.maxAaX - panel.minAaX;
        info.height = panel.maxAaY - panel.minAaY;
    }
    for (int32_t sensor = 0; sensor < kNumSensors; ++sensor) {
        const SensorInfo& info = m_sensorInfo[sensor];
        const KivUInt32 state =
            info.enabled ? KIV_TOUCH_SAMPLING_STATE_START : KIV_TOUCH_SAMPLING_STATE_STOP;
        if (g_platform->setSamplingState(info.port, state) < 0) return false;
        if (!info.enabled) ResetListener(sensor);
    }
    return true;
}

// Both panels are scaled to the same area, so the sensor index makes no difference.
void Touch::GetSensorArea(int32_t, FwVector& min, FwVector& max) {
    min = FwVector(0.0f, 0.0f, 0.0f);
    max = FwVector(kWidth, kHeight, 0.0f);
}

bool Touch::EnableSensor(int32_t sensor) {
    if (!IsValidSensor(sensor)) return false;
    if (g_platform->setSamplingState(m_sensorInfo[sensor].port, KIV_TOUCH_SAMPLING_STATE_START) < 0)
        return false;
    m_sensorInfo[sensor].enabled = true;
    return true;
}

bool Touch::DisableSensor(int32_t sensor) {
    if (!IsValidSensor(sensor)) return false;
    if (g_platform->setSamplingState(m_sensorInfo[sensor].port, KIV_TOUCH_SAMPLING_STATE_STOP) < 0)
        return false;
    ResetListener(sensor);
    m_sensorInfo[sensor].enabled = false;
    return true;
}

bool Touch::IsSensorEnabled(int32_t sensor) const {
    if (!IsValidSensor(sensor)) return false;
    // Starts as stopped and asks the platform rather than the enabled flag, so a failed query
    // reads as disabled.
    KivUInt32 state = KIV_TOUCH_SAMPLING_STATE_STOP;
    return g_platform->getSamplingState(m_sensorInfo[sensor].port, &state) >= 0 &&
           state == KIV_TOUCH_SAMPLING_STATE_START;
}

// Takes the first free slot. With four slots in use the call does nothing, and a listener set
// twice holds two slots and is called twice.
void Touch::SetListener(int32_t sensor, Listener* listener) {
    if (!IsValidSensor(sensor)) return;
    for (Listener*& slot : m_listeners[sensor]) {
        if (!slot) {
            slot = listener;
            return;
        }
    }
}

// Clears each slot that holds the listener, so one call also undoes a repeated SetListener.
void Touch::ClearListener(int32_t sensor, Listener* listener) {
    if (!IsValidSensor(sensor)) return;
    for (Listener*& slot : m_listeners[sensor])
        if (slot == listener) slot = nullptr;
}

const Touch::Contact* Touch::GetContact(int32_t sensor, int32_t id) const {
    return IsValidSensor(sensor) && IsValidContactId(id) ? &m_contacts[sensor][id] : nullptr;
}

bool Touch::IsActive(int32_t sensor, int32_t id) const {
    const Contact* contact = GetContact(sensor, id);
    return contact && contact->active;
}

int32_t Touch::GetNumFramesActive(int32_t sensor, int32_t id) const {
    const Contact* contact = GetContact(sensor, id);
    return contact ? contact->framesActive : 0;
}

FwVector Touch::GetTouchPosition(int32_t sensor, int32_t id) const {
    const Contact* contact = GetContact(sensor, id);
    return contact ? contact->GetPosition() : FwVector(0.0f, 0.0f, 0.0f);
}

FwVector Touch::GetTouchInitialPosition(int32_t sensor, int32_t id) const {
    const Contact* contact = GetContact(sensor, id);
    return contact ? contact->initial : FwVector(0.0f, 0.0f, 0.0f);
}

float Touch::GetTouchPressure(int32_t sensor, int32_t id) const {
    const Contact* contact = GetContact(sensor, id);
    return contact ? contact->GetPressure() : 0.0f;
}

// Searches upwards from id + 1, so -1 starts at contact 0 and passing back each result walks the
// active contacts in id order until -1. Ids below -1 are refused because they would index before
// the array.
int32_t Touch::GetNextActive(int32_t sensor, int32_t id) const {
    if (!IsValidSensor(sensor) || id < -1) return -1;
    for (int32_t next = id + 1; next < kNumContacts; ++next)
        if (m_contacts[sensor][next].active) return next;
    return -1;
}

void Touch::ResetListener(int32_t sensor) {
    if (!IsValidSensor(sensor)) return;
    for (Contact& contact : m_contacts[sensor]) {
        if (!contact.active) continue;
        for (Listener* listener : m_listeners[sensor])
            if (listener) listener->OnEndTouch(sensor, &contact);
    }
}

void Touch::ResetListeners() {
    for (int32_t sensor = 0; sensor < kNumSensors; ++sensor) ResetListener(sensor);
}

void Touch::ResetContacts() {
    for (int32_t sensor = 0; sensor < kNumSensors; ++sensor) {
        for (Contact& contact : m_contacts[sensor]) {
            // The assignment also puts sensor back to kAnySensor, hence the line after it.
            contact = Contact{};
            contact.sensor = sensor;
        }
    }
}

// Listeners come first: ResetListener skips inactive contacts, so clearing the contacts beforehand
// would leave nobody told.
void Touch::Reset() {
    ResetListeners();
    ResetContacts();
}

bool Touch::Update() {
    for (auto& listeners : m_listeners)
        for (Listener* listener : listeners)
            if (listener) listener->PreUpdate();
    for (int32_t sensor = 0; sensor < kNumSensors; ++sensor) {
        if (!m_sensorInfo[sensor].enabled) continue;
        KivTouchData samples[kMaxSamples];
        const KivInt32 count = g_platform->read(m_sensorInfo[sensor].port, samples, kMaxSamples);
        // A failed read leaves at once: later sensors are not read and PostUpdate is not sent for
        // this call.
        if (count < 0) return false;
        // Samples are replayed in buffer order, so one Update can begin and end the same contact,
        // and framesActive may rise by more than one.
        for (KivInt32 i = 0; i < count && i < KivInt32(kMaxSamples); ++i)
            ProcessSample(sensor, samples[i]);
    }
    for (auto& listeners : m_listeners)
        for (Listener* listener : listeners)
            if (listener) listener->PostUpdate();
    return true;
}

void Touch::ProcessSample(int32_t sensor, const KivTouchData& sample) {
    const SensorInfo& info = m_sensorInfo[sensor];
    // A panel without a size cannot be mapped, and a count past the records cannot be read.
    if (info.width <= 0 || info.height <= 0 || sample.reportNum > KIV_TOUCH_MAX_REPORT) return;
    bool seen[kNumContacts] = {};
    m_numContinuing[sensor] = 0;
    Listener* const* listeners = m_listeners[sensor];
    for (KivUInt32 r = 0; r < sample.reportNum; ++r) {
        KivTouchReport report = sample.report[r];
        if (!IsValidContactId(report.id)) continue;
        // Marked before the pressure test, so an active contact counts as present however light it
        // gets.
        seen[report.id] = true;
        // Scaled as float, then cut to whole units. On a panel 1920 wide, x 960 gives 960 * 480 /
        // 1920 = 240.
        report.x = int16_t(float(report.x) * kWidth / float(info.width));
        // Flips the axis so that y grows upwards. On a panel 1088 high, y 272 gives 272 - 68 =
        // 204.
        report.y = int16_t(kHeight - float(report.y) * kHeight / float(info.height));
        Contact& contact = m_contacts[sensor][report.id];
        // Must be taken before the report is overwritten, or GetDelta would be zero for each
        // sample.
        contact.previous = contact.GetPosition();
        contact.report = report;
        if (!contact.active) {
            // The threshold applies only to a contact that has not begun; a touch that starts too
            // light can still begin in a later sample once its force reaches it.
            if (float(report.force) < m_pressureThreshold) continue;
            contact.active = true;
            contact.framesActive = 0;
            // Drops the position left by an earlier touch with this id, so the first delta is
            // zero.
            contact.initial = contact.previous = contact.GetPosition();
            for (int32_t slot = 0; slot < kNumListeners; ++slot)
                if (listeners[slot]) listeners[slot]->OnNewTouch(sensor, &contact);
        } else {
            ++m_numContinuing[sensor];
            ++contact.framesActive;
        }
    }
    for (int32_t id = 0; id < kNumContacts; ++id) {
        Contact& contact = m_contacts[sensor][id];
        if (!contact.active || seen[id]) continue;
        // Cleared before the callback, so listeners see an inactive contact here, while those
        // called from ResetListener still see an active one.
        contact.active = false;
        for (int32_t slot = 0; slot < kNumListeners; ++slot)
            if (listeners[slot]) listeners[slot]->OnEndTouch(sensor, &contact);
    }
}
