// The touch panels over the platform's touch sampling.
#include "misc/inputdevice/touchscreen/touchscreen.h"

#include <kiv/touch.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace quv::inputdevice::touchscreen {
namespace {

// Turns the driver's touch reports into one record per finger slot and frame for two panels.
// Update() saves the last lists, then ReadPanel() binds driver ids to slots and queues their
// changes, and DeliverPanel() takes the next record from each queue, applies lock and mask, feeds
// the history and calls the handler. The getters read the delivered lists and the history, so they
// change once per Update(). Positions depend on the panel size that Init() fetches and on the
// screen and viewport sizes set here.
constexpr int kPorts = 2;
constexpr int kSlots = DataList::MAX_DATA;
// Callers' regions 0 to 5 become driver regions 1 to 6, so this one and default region 0 stay out
// of their reach.
constexpr uint32_t kWholePanelRegion = 7;

struct DataDetail {
    Data data;
    int32_t kiv_quv_index;  // the slot
    int32_t id;             // the driver's touch id bound to the slot, -1 when free
};

InitParam s_init_param;
float s_monitor_w = 960.0f, s_monitor_h = 544.0f;
// The viewport's x and y are only stored and handed back; the conversions use its size alone.
float s_viewport_x = 0.0f, s_viewport_y = 0.0f, s_viewport_w = 960.0f, s_viewport_h = 544.0f;
// Viewport size over monitor size; both setters must recompute it.
float s_scale_mon2vp_w = 1.0f, s_scale_mon2vp_h = 1.0f;
DeviceHandler s_device_handler[kPorts] = {};
KivTouchPanelInfo s_touch_panel_info[kPorts] = {};
// Changes found during one read, in order; ReadPanel() empties it before returning.
std::deque<DataDetail> s_buffer[kPorts];
// The live binding of fingers to slots, with the last position of each; it carries over from read
// to read.
DataDetail s_prev_data[kPorts][kSlots] = {};
// Records waiting for delivery; some can stay here for later frames.
std::deque<Data> s_data_buffer[kPorts][kSlots];
DataList s_prev_data_list[kPorts] = {};
DataList s_curr_data_list[kPorts] = {};
HistoryData s_hist_data_list[kPorts][kSlots] = {};
// One bit per slot; a set bit hides that slot's finger until it is released.
uint32_t s_index_mask[kPorts] = {};
uint32_t s_lock_counter[kPorts] = {};
// Bit n makes the peek include driver region n; the initial 1 is the default region.
uint32_t s_region_mask[kPorts] = {1, 1};

bool CommonDialog() {
    return s_init_param.m_mode == InitParam::Mode_CommonDialog;
}

float SensorWidth(uint32_t port) {
    return static_cast<float>(s_touch_panel_info[port].maxAaX - s_touch_panel_info[port].minAaX);
}

float SensorHeight(uint32_t port) {
    return static_cast<float>(s_touch_panel_info[port].maxAaY - s_touch_panel_info[port].minAaY);
}

// Scales sensor units to monitor pixels from the top left, then to viewport units from the centre
// with y pointing up. With a sensor 1920 wide, a monitor of 960 and a viewport of 480, report.x =
// 1440 gives x = 720 and center_orig_x = (720 - 480) * 0.5 = 120. The centre values come from the
// unrounded floats, so the cut to integers happens once.
void SetPosition(uint32_t port, Data& d, const KivTouchReport& report) {
    float sw = SensorWidth(port), sh = SensorHeight(port);
    if (!(sw > 0.0f && sh > 0.0f)) return;  // keeps the previous position
    float x = report.x * s_monitor_w / sw;
    float y = report.y * s_monitor_h / sh;
    d.x = static_cast<int32_t>(x);
    d.y = static_cast<int32_t>(y);
    d.center_orig_x = static_cast<int32_t>((x - s_monitor_w / 2) * s_scale_mon2vp_w);
    d.center_orig_y = static_cast<int32_t>((s_monitor_h / 2 - y) * s_scale_mon2vp_h);
}

void ReleaseSlot(uint32_t port, DataDetail& slot) {
    slot.data.state = STATE_RELEASE;
    // The queued copy keeps the last position, so a release is reported where the finger was last
    // seen.
    s_buffer[port].push_back(slot);
    slot.id = -1;
}

void ReadPanel(uint32_t port) {
    KivTouchData reading;
    // If the peek writes nothing, reportNum stays 0 and every bound slot is released.
    std::memset(&reading, 0, sizeof reading);
    if (CommonDialog())
        kivTouchPeekRegionExt(port, &reading, 1, s_region_mask[port]);
    else
        kivTouchPeekRegion(port, &reading, 1, s_region_mask[port]);
    uint32_t reports = std::min<uint32_t>(reading.reportNum, KIV_TOUCH_MAX_REPORT);

    DataDetail* slots = s_prev_data[port];
    // Releases come before new bindings, so a finger arriving in this read can take a slot just
    // freed. That slot's queue then holds a release followed by a press, delivered in two frames.
    for (int s = 0; s < kSlots; ++s) {
        if (slots[s].id < 0) continue;
        bool present = false;
        for (uint32_t r = 0; r < reports; ++r)
            present = present || reading.report[r].id == slots[s].id;
        if (!present) ReleaseSlot(port, slots[s]);
    }
    for (uint32_t r = 0; r < reports; ++r) {
        const KivTouchReport& report = reading.report[r];
        DataDetail* slot = nullptr;
        // Looks for the slot already bound to this id before trying free ones. In a single pass, a
        // finger held in slot 1 would be bound again to slot 0 as soon as that became free.
        for (int s = 0; s < kSlots && !slot; ++s)
            if (slots[s].id == report.id) {
                slot = &slots[s];
                slot->data.state = STATE_MOVE;
            }
        for (int s = 0; s < kSlots && !slot; ++s)
            if (slots[s].id < 0) {
                slot = &slots[s];
                slot->kiv_quv_index = s;
                slot->id = report.id;
                slot->data.state = STATE_PRESS;
            }
        if (!slot) continue;  // more fingers than slots: dropped until one frees
        SetPosition(port, slot->data, report);
        slot->data.force = report.force;
        s_buffer[port].push_back(*slot);
    }
    while (!s_buffer[port].empty()) {
        DataDetail change = s_buffer[port].front();
        s_buffer[port].pop_front();
        if (change.kiv_quv_index < 0 || change.kiv_quv_index >= kSlots) continue;
        // All changes of one read share its time stamp, releases included.
        change.data.time_stamp = reading.timeStamp;
        s_data_buffer[port][change.kiv_quv_index].push_back(change.data);
    }
}

void AddHistory(HistoryData& h, const Data& d) {
    // Shifts the samples by one so that the newest is at index 0; the oldest drops out when the
    // array is full. The ranges overlap, hence memmove.
    std::memmove(&h.data[1], &h.data[0], sizeof(Coordinate) * (HistoryData::MAX_HISTORY - 1));
    h.data[0] = {d.time_stamp, static_cast<uint16_t>(d.x), static_cast<uint16_t>(d.y)};
    if (h.hcount < HistoryData::MAX_HISTORY) ++h.hcount;
}

void DeliverPanel(uint32_t port) {
    DataList& list = s_curr_data_list[port];
    // A slot with nothing queued keeps this zeroed record.
    std::memset(&list, 0, sizeof list);
    for (int s = 0; s < kSlots; ++s) {
        std::deque<Data>& queue = s_data_buffer[port][s];
        if (queue.empty()) continue;
        list.data[s] = queue.front();
        queue.pop_front();
        // Consecutive moves collapse to the newest; a press or release waits a frame.
        if (list.data[s].state == STATE_MOVE) {
            // A queue of press, move, move, release gives the press in the first frame, the second
            // move in the next and the release in the third.
            while (!queue.empty() && queue.front().state == STATE_MOVE) {
                list.data[s] = queue.front();
                queue.pop_front();
            }
        }
    }
    // A finger that is down while the panel is locked gets its mask bit here, so it stays hidden
    // after Unlock() until it is lifted.
    if (s_lock_counter[port] != 0) {
        for (int s = 0; s < kSlots; ++s)
            if (list.data[s].state == STATE_PRESS || list.data[s].state == STATE_MOVE)
                s_index_mask[port] |= 1u << s;
    }
    if (s_index_mask[port] != 0) {
        // The release clears the mask bit but must itself be hidden, so the blanking below tests
        // this earlier copy. Otherwise a listener would get a release without its press.
        uint32_t masked = s_index_mask[port];
        for (int s = 0; s < kSlots; ++s) {
            int32_t state = list.data[s].state;
            // An idle slot loses its bit as well, so masking a slot that has no finger ends with
            // the next delivery.
            if (state == STATE_RELEASE || state == STATE_NONE) s_index_mask[port] &= ~(1u << s);
            if (masked & (1u << s)) std::memset(&list.data[s], 0, sizeof(Data));
        }
    }
    // Runs on the masked list, so hidden touches leave the stored press point and samples alone.
    for (int s = 0; s < kSlots; ++s) {
        const Data& d = list.data[s];
        HistoryData& h = s_hist_data_list[port][s];
        if (d.state == STATE_PRESS) {
            // Forgets the previous touch; the press is then added below as the first sample.
            h.hcount = 0;
            h.press = {d.time_stamp, static_cast<uint16_t>(d.x), static_cast<uint16_t>(d.y)};
        }
        // A release is added only when the press is the sole sample, as in a quick tap, to give
        // GetVelocity() its second point. After moves it is left out, since it merely repeats the
        // last position at a later time and would lower the speed.
        if (d.state == STATE_PRESS || d.state == STATE_MOVE ||
            (d.state == STATE_RELEASE && h.hcount <= 1))
            AddHistory(h, d);
    }
    // Called each frame, touches or not, with a pointer to the static list that the next delivery
    // overwrites.
    if (s_device_handler[port]) s_device_handler[port](&list);
}

bool ValidSlot(uint32_t port, uint32_t id) {
    return port < kPorts && id < kSlots;
}

}  // namespace

int32_t Init(InitParam& init_param) {
    // Stored first because CommonDialog() reads it further down. Handlers, screen resolution and
    // viewport survive a new Init().
    s_init_param = init_param;
    std::memset(s_curr_data_list, 0, sizeof s_curr_data_list);
    std::memset(s_prev_data_list, 0, sizeof s_prev_data_list);
    std::memset(s_hist_data_list, 0, sizeof s_hist_data_list);
    for (uint32_t port = 0; port < kPorts; ++port) {
        s_index_mask[port] = 0;
        s_lock_counter[port] = 0;
        s_region_mask[port] = 1;
        s_buffer[port].clear();
        for (auto& q : s_data_buffer[port]) q.clear();
    }
    int32_t rc = 0;
    for (uint32_t port = 0; port < kPorts; ++port) {
        for (int s = 0; s < kSlots; ++s) {
            std::memset(&s_prev_data[port][s], 0, sizeof(DataDetail));
            s_prev_data[port][s].kiv_quv_index = s;
            // After the memset the id is 0, which would count as bound, so a free slot needs -1.
            s_prev_data[port][s].id = -1;
        }
        // Must come before the region setup below, which takes its size from this information.
        rc = kivTouchGetPanelInfo(port, &s_touch_panel_info[port]);
        if (rc != 0) return rc;
        rc = CommonDialog() ? kivTouchSetSamplingStateExt(port, 1)
                            : kivTouchSetSamplingState(port, 1);
        if (rc < 0) return rc;
        rc = kivTouchActivateRegion(port, 0, 1);
        if (rc < 0) return rc;
        if (CommonDialog()) {
            KivTouchRegion whole{0, 0, static_cast<int16_t>(SensorWidth(port)),
                                 static_cast<int16_t>(SensorHeight(port))};
            rc = kivTouchSetRegion(port, kWholePanelRegion, &whole, 0);
            if (rc < 0) return rc;
            s_region_mask[port] |= 1u << kWholePanelRegion;
            rc = kivTouchActivateRegion(port, kWholePanelRegion, 1);
            if (rc < 0) return rc;
        }
    }
    return rc;
}

int32_t End() {
    // Only the extra region set up for the common dialog is undone; in normal mode no driver call
    // is made.
    if (!CommonDialog()) return 0;
    for (uint32_t port = 0; port < kPorts; ++port) {
        int32_t rc = kivTouchActivateRegion(port, kWholePanelRegion, 0);
        if (rc < 0) return rc;
        rc = kivTouchClearRegion(port, kWholePanelRegion);
        if (rc < 0) return rc;
        s_region_mask[port] &= ~(1u << kWholePanelRegion);
    }
    return 0;
}

int32_t Update(float, const Data** front_data, const Data** back_data, const Data** front_data_pre,
               const Data** back_data_pre) {
    // These point to the first slot of static arrays, so callers can keep them, but the contents
    // change with each Update().
    if (front_data) *front_data = s_curr_data_list[0].data;
    if (back_data) *back_data = s_curr_data_list[1].data;
    if (front_data_pre) *front_data_pre = s_prev_data_list[0].data;
    if (back_data_pre) *back_data_pre = s_prev_data_list[1].data;
    // Has to happen before DeliverPanel() clears the current lists.
    std::memcpy(s_prev_data_list, s_curr_data_list, sizeof s_curr_data_list);
    // Both panels are read before either is delivered, though a handler on port 0 still finds last
    // frame's list for port 1.
    for (uint32_t port = 0; port < kPorts; ++port) ReadPanel(port);
    for (uint32_t port = 0; port < kPorts; ++port) DeliverPanel(port);
    return 0;
}

uint32_t SetMask(uint32_t port, uint32_t mask) {
    if (port >= kPorts) return 0;
    // Bits can only be added here; they go when the slot's finger is released or the slot is idle.
    s_index_mask[port] |= mask;
    return s_index_mask[port];
}

uint32_t GetMask(uint32_t port) {
    return port < kPorts ? s_index_mask[port] : 0;
}

void Lock(uint32_t port) {
    if (port < kPorts) ++s_lock_counter[port];
}

void Unlock(uint32_t port) {
    // The counter is unsigned: without the test a surplus Unlock() would wrap it round and leave
    // the panel locked.
    if (port < kPorts && s_lock_counter[port] > 0) --s_lock_counter[port];
}

bool IsLocked(uint32_t port) {
    return port < kPorts && s_lock_counter[port] != 0;
}

DeviceHandler SetDeviceHandler(uint32_t port, DeviceHandler new_handler) {
    if (port >= kPorts) return nullptr;
    DeviceHandler previous = s_device_handler[port];
    s_device_handler[port] = new_handler;
    return previous;
}

// Both sizes must be nonzero because the scales divide by them. Records already delivered keep
// their old coordinates.
void SetScreenResolution(uint32_t width, uint32_t height) {
    s_monitor_w = static_cast<float>(width);
    s_monitor_h = static_cast<float>(height);
    s_scale_mon2vp_w = s_viewport_w / s_monitor_w;
    s_scale_mon2vp_h = s_viewport_h / s_monitor_h;
}

void GetScreenResolution(uint32_t& width, uint32_t& height) {
    width = static_cast<uint32_t>(s_monitor_w);
    height = static_cast<uint32_t>(s_monitor_h);
}

void SetScreenViewport(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    s_viewport_x = static_cast<float>(x);
    s_viewport_y = static_cast<float>(y);
    s_viewport_w = static_cast<float>(width);
    s_viewport_h = static_cast<float>(height);
    s_scale_mon2vp_w = s_viewport_w / s_monitor_w;
    s_scale_mon2vp_h = s_viewport_h / s_monitor_h;
}

void GetScreenViewport(int32_t& x, int32_t& y, uint32_t& width, uint32_t& height) {
    x = static_cast<int32_t>(s_viewport_x);
    y = static_cast<int32_t>(s_viewport_y);
    width = static_cast<uint32_t>(s_viewport_w);
    height = static_cast<uint32_t>(s_viewport_h);
}

void GetDeviceInfo(uint32_t port, DeviceInfo* info) {
    // A 960 wide screen gives 10, the same for both ports; a bad port or null info leaves the
    // output untouched.
    if (port < kPorts && info) info->pixel_per_mm = s_monitor_w / 96.0f;
}

// Takes a rectangle in monitor pixels around the screen centre, without the viewport scale, and
// converts it to sensor units. On a 960 wide monitor and a 1920 wide sensor, left = -240 becomes
// 1920 * 240 / 960 = 480 and a width of 480 becomes 960. `region` must not be null, and Init()
// must have fetched the panel size.
int32_t SetRegion(uint32_t port, uint32_t region_num, math::rect* region) {
    if (port >= kPorts) return RESULT_INVALID_PORT;
    if (region_num > 5) return RESULT_INVALID_REGION;
    const KivTouchPanelInfo& info = s_touch_panel_info[port];
    float w = SensorWidth(port), h = SensorHeight(port);
    int16_t rx = static_cast<int16_t>(
        static_cast<int32_t>(w * (region->left() + s_monitor_w / 2) / s_monitor_w));
    int16_t ry = static_cast<int16_t>(
        static_cast<int32_t>(h * (s_monitor_h / 2 - region->top()) / s_monitor_h));
    int16_t rw = static_cast<int16_t>(static_cast<int32_t>(w * region->width() / s_monitor_w));
    int16_t rh = static_cast<int16_t>(static_cast<int32_t>(h * region->height() / s_monitor_h));
    KivTouchRegion r;
    r.x = std::clamp(rx, info.minAaX, info.maxAaX);
    r.y = std::clamp(ry, info.minAaY, info.maxAaY);
    r.w = std::min<int16_t>(rw, static_cast<int16_t>(w));
    r.h = std::min<int16_t>(rh, static_cast<int16_t>(h));
    int32_t rc = kivTouchSetRegion(port, region_num + 1, &r, 0);
    // The bit is set only on success, so a refused region is not polled. Switching the region on
    // is left to ActivateRegion().
    if (rc == 0) s_region_mask[port] |= 1u << (region_num + 1);
    return rc;
}

int32_t ClearRegion(uint32_t port, uint32_t region_num) {
    if (port >= kPorts) return RESULT_INVALID_PORT;
    if (region_num > 5) return RESULT_INVALID_REGION;
    int32_t rc = kivTouchClearRegion(port, region_num + 1);
    // Cleared, not toggled: clearing twice must not read the region again.
    if (rc == 0) s_region_mask[port] &= ~(1u << (region_num + 1));
    return rc;
}

int32_t ActivateRegion(uint32_t port, uint32_t region_num, bool activate) {
    if (port >= kPorts) return RESULT_INVALID_PORT;
    if (region_num > 5) return RESULT_INVALID_REGION;
    // Leaves s_region_mask as it is, so an inactive region is still named in the peek.
    return kivTouchActivateRegion(port, region_num + 1, activate ? 1 : 0);
}

int32_t ActivateDefaultRegion(uint32_t port, bool activate) {
    if (port >= kPorts) return RESULT_INVALID_PORT;
    return kivTouchActivateRegion(port, 0, activate ? 1 : 0);
}

// With the default sizes, the top left corner (0, 0) becomes (-480, 272).
void ConvertOriginTopleftToCenter(float x, float y, float& center_orig_x, float& center_orig_y) {
    center_orig_x = (x - s_monitor_w / 2) * s_scale_mon2vp_w;
    center_orig_y = (s_monitor_h / 2 - y) * s_scale_mon2vp_h;
}

// Moves the centre and keeps the size, with no viewport scale: a centre of (0, 0) becomes (480,
// 272) by default.
math::rect ConvertRegionCenterToTopleft(math::rect lh_region, uint32_t) {
    return math::rect(lh_region.center_x() + s_monitor_w / 2,
                      s_monitor_h / 2 - lh_region.center_y(), lh_region.width(),
                      lh_region.height());
}

void ConvertLeftHandToScreen(float x, float y, float& topleft_orig_x, float& topleft_orig_y) {
    // The inverse of ConvertOriginTopleftToCenter.
    topleft_orig_x = x / s_scale_mon2vp_w + s_monitor_w / 2;
    topleft_orig_y = s_monitor_h / 2 - y / s_scale_mon2vp_h;
}

// A valid slot without a finger also gives 0, with the point (0, 0); on -1 the outputs are not
// written.
int32_t GetPointFromTopleft(uint32_t port, uint32_t id, float& x, float& y) {
    if (!ValidSlot(port, id)) return -1;
    x = static_cast<float>(s_curr_data_list[port].data[id].x);
    y = static_cast<float>(s_curr_data_list[port].data[id].y);
    return 0;
}

int32_t GetPointFromCenter(uint32_t port, uint32_t id, float& x, float& y) {
    if (!ValidSlot(port, id)) return -1;
    x = static_cast<float>(s_curr_data_list[port].data[id].center_orig_x);
    y = static_cast<float>(s_curr_data_list[port].data[id].center_orig_y);
    return 0;
}

// Points into the static list, so the record changes with the next Update(); an invalid slot gives
// null.
void GetData(uint32_t port, uint32_t id, const Data** data) {
    *data = ValidSlot(port, id) ? &s_curr_data_list[port].data[id] : nullptr;
}

void GetDataPre(uint32_t port, uint32_t id, const Data** data) {
    *data = ValidSlot(port, id) ? &s_prev_data_list[port].data[id] : nullptr;
}

int32_t GetPressPointFromTopLeft(uint32_t port, uint32_t id, float& x, float& y) {
    if (!ValidSlot(port, id)) return -1;
    const HistoryData& h = s_hist_data_list[port][id];
    // Before the first press in this slot the point is (0, 0), still with a result of 0.
    x = h.hcount < 1 ? 0.0f : h.press.x;
    y = h.hcount < 1 ? 0.0f : h.press.y;
    return 0;
}

int32_t GetPressPointFromCenter(uint32_t port, uint32_t id, float& cx, float& cy) {
    if (!ValidSlot(port, id)) return -1;
    const HistoryData& h = s_hist_data_list[port][id];
    // Handled apart because converting (0, 0) would give the screen's top left corner instead of
    // zero.
    if (h.hcount < 1) {
        cx = cy = 0.0f;
        return 0;
    }
    ConvertOriginTopleftToCenter(h.press.x, h.press.y, cx, cy);
    return 0;
}

// Returns the mean speed between the newest sample and an older one, in monitor pixels per 1000
// time-stamp units, the unit average_time uses too; y grows downwards. The history stays until the
// next press, so the speed can still be asked for after the release.
int32_t GetVelocity(uint32_t port, uint32_t id, uint32_t average_time, float& x, float& y) {
    if (!ValidSlot(port, id)) return -1;
    x = y = 0.0f;
    const HistoryData& h = s_hist_data_list[port][id];
    if (h.hcount <= 1) return 0;
    const uint32_t window = average_time * 1000;
    const Coordinate* c = h.data;
    const uint32_t t0 = c[0].time_stamp;
    auto age = [&](int i) { return t0 - c[i].time_stamp; };
    int last = h.hcount - 1;
    int k = 0;
    if (age(last) < window) {
        // Even the oldest sample is younger than the window, so the whole history is used.
        k = last;
    } else {
        for (int i = 1; i <= last; ++i) {
            if (age(i) <= window) continue;
            uint32_t prev_age = age(i - 1);
            // Chooses between the first sample beyond the window and the one before it. With a
            // window of 50000 and ages 0, 16000 and 90000, the excess of 40000 is more than 16000,
            // so the sample aged 16000 is taken; 32 pixels then give 32 / 16 = 2. A previous age
            // of 0 is refused because its span would be zero.
            k = (prev_age != 0 && age(i) - window > prev_age) ? i - 1 : i;
            break;
        }
    }
    uint32_t span = age(k) / 1000;
    // Samples less than 1000 units apart give a span of 0, which must not be divided by; the speed
    // stays 0.
    if (span == 0) return 0;
    x = (static_cast<float>(c[0].x) - c[k].x) / span;
    y = (static_cast<float>(c[0].y) - c[k].y) / span;
    return 0;
}

}  // namespace quv::inputdevice::touchscreen
