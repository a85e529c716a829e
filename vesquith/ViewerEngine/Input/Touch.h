// The engine's two touch panels: every buffered sample in touch space, one contact per report
// id and sensor, and up to four listeners per sensor told when contacts begin and end.
#pragma once

#include <cstdint>

#include <kiv/touch.h>

#include "Fp/FwMath.h"
#include "Fp/FwSingleton.h"

class Touch : public FwSingleton<Touch> {
public:
    // 0 front, 1 back; 3 no sensor in a fresh contact and any sensor in a touch region.
    enum SensorId : int32_t { kFront = 0, kBack = 1, kNumSensors = 2, kAnySensor = 3 };
    static constexpr int32_t kNumContacts = 128;
    static constexpr int32_t kNumListeners = 4;
    static constexpr float kWidth = 480.0f;
    static constexpr float kHeight = 272.0f;

    class Contact {
    public:
        FwVector GetPosition() const { return FwVector(float(report.x), float(report.y), 0.0f); }
        float GetPressure() const { return float(report.force); }
        FwVector GetDelta() const {
            return FwVector(float(report.x) - previous.X(), float(report.y) - previous.Y(), 0.0f);
        }

        bool active = false;
        int32_t sensor = kAnySensor;
        int32_t framesActive = 0;  // samples seen since it became active, 0 on the first
        FwVector initial{0.0f, 0.0f, 0.0f};
        FwVector previous{0.0f, 0.0f, 0.0f};
        KivTouchReport report{};  // x and y already in touch space
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void PreUpdate() = 0;
        virtual void PostUpdate() = 0;
        virtual void OnNewTouch(int32_t sensor, Contact* contact) = 0;
        virtual void OnEndTouch(int32_t sensor, Contact* contact) = 0;
    };

    // The platform calls Touch makes; tests put their own in place to feed what no panel gives.
    struct Platform {
        KivInt32 (*getPanelInfo)(KivUInt32 port, KivTouchPanelInfo* info);
        KivInt32 (*setSamplingState)(KivUInt32 port, KivUInt32 state);
        KivInt32 (*getSamplingState)(KivUInt32 port, KivUInt32* state);
        KivInt32 (*read)(KivUInt32 port, KivTouchData* data, KivUInt32 count);
    };
    static const Platform kHostPlatform;
    // Null restores the host's calls.
    static void SetPlatform(const Platform* platform);

    Touch();
    virtual ~Touch() = default;

    bool Initialise();
    bool Terminate() { return true; }
    bool IsSupported() const { return true; }
    // Reads every buffered sample of the enabled sensors; false when a read fails.
    bool Update();

    static bool IsValidSensor(int32_t sensor) { return sensor == kFront || sensor == kBack; }
    static bool IsValidContactId(int32_t id) { return id >= 0 && id < kNumContacts; }
    static void GetSensorArea(int32_t sensor, FwVector& min, FwVector& max);

    bool EnableSensor(int32_t sensor);
    bool DisableSensor(int32_t sensor);
    bool IsSensorEnabled(int32_t sensor) const;
    void SetListener(int32_t sensor, Listener* listener);
    void ClearListener(int32_t sensor, Listener* listener);
    void SetPressureThreshold(float value) { m_pressureThreshold = value; }
    float GetPressureThreshold() const { return m_pressureThreshold; }

    bool IsActive(int32_t sensor, int32_t id) const;
    int32_t GetNumFramesActive(int32_t sensor, int32_t id) const;
    FwVector GetTouchPosition(int32_t sensor, int32_t id) const;
    FwVector GetTouchInitialPosition(int32_t sensor, int32_t id) const;
    float GetTouchPressure(int32_t sensor, int32_t id) const;
    int32_t GetFirstActive(int32_t sensor) const { return GetNextActive(sensor, -1); }
    int32_t GetNextActive(int32_t sensor, int32_t id) const;
    const Contact* GetContact(int32_t sensor, int32_t id) const;

    // Tells the sensor's listeners that every active contact ended; the contacts stay active.
    void ResetListener(int32_t sensor);
    void ResetListeners();
    void ResetContacts();
    void Reset();

private:
    struct SensorInfo {
        KivUInt32 port;
        const char* name;
        bool enabled;
        int32_t width;
        int32_t height;
    };

    void ProcessSample(int32_t sensor, const KivTouchData& sample);

    SensorInfo m_sensorInfo[kNumSensors];
    Contact m_contacts[kNumSensors][kNumContacts];
    int32_t m_numContinuing[kNumSensors] = {};
    float m_pressureThreshold = 0.0f;
    Listener* m_listeners[kNumSensors][kNumListeners] = {};
};
