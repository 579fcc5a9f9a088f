// Scripted DirectInput game controllers for the fake DirectInput object: the pads its
// EnumDevices reports, devices that record what the library asks of them and answer with
// a scripted joystick state, and the force-feedback effects those devices make. The
// devices keep DirectInput's own rules where breaking one would go unnoticed otherwise:
// a data format before properties, effects and Acquire; no format, cooperative level or
// notification change while acquired; effects play only on an exclusively acquired
// device.
#pragma once

#include "engine/core/input/win32/input_state.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fake_direct_input {

// The one step of a pad's set-up that fails.
enum class PadFailure {
  kNone,
  kCreate,
  kDataFormat,
  kCooperativeLevel,
  kRangeX,
  kDeadZoneY,
  kRangeZ,
  kSineEffect,
  kConstantEffect,
  kEventNotification,
};

struct PropertyWrite {
  enum Kind { kRange, kDeadZone, kOther };
  Kind kind;
  DWORD object;
  DWORD how;
  LONG min;  // range only
  LONG max;
  DWORD value;  // dead zone only
};

inline bool operator==(const PropertyWrite& a, const PropertyWrite& b) {
  return a.kind == b.kind && a.object == b.object && a.how == b.how && a.min == b.min && a.max == b.max &&
         a.value == b.value;
}

struct EffectCreation {
  GUID type;
  DWORD flags;
  DWORD duration;
  DWORD gain;
  DWORD triggerButton;
  DWORD axisCount;
  DWORD axis;  // the first axis and its direction
  LONG direction;
  LONG magnitude;  // DIPERIODIC or DICONSTANTFORCE, by the effect's type
  DWORD period;    // DIPERIODIC only
};

struct Pad {
  // How the pad presents itself and behaves.
  std::string label;  // names it in the call record
  std::string instanceName;
  std::string productName;
  GUID instance = {};
  PadFailure failure = PadFailure::kNone;
  DIJOYSTATE state = {};  // what GetDeviceState reports
  int lostReads = 0;      // so many next reads fail as a lost device's do, unacquiring it

  // What the library did with it.
  int created = 0;
  int liveDevices = 0;
  int liveEffects = 0;
  bool formatSet = false;
  bool formatValid = false;
  DWORD formatDataSize = 0;
  DWORD formatFlags = 0;
  HWND cooperativeWindow = nullptr;
  DWORD cooperativeFlags = 0;
  std::vector<PropertyWrite> properties;
  std::vector<EffectCreation> effects;
  HANDLE event = nullptr;
  bool acquired = false;
  bool exclusive = false;  // acquired with DISCL_EXCLUSIVE
  bool sinePlaying = false;
  bool constantPlaying = false;
};

// The pads EnumDevices reports, in order.
inline std::vector<std::shared_ptr<Pad>> g_pads;
// "<label>.<call>" in the order made, for the pads, their effects ("<label>.sine.Stop")
// and the wrapped keyboard and mouse ("keyboard.Acquire").
inline std::vector<std::string> g_calls;
// What the last joystick enumeration asked for.
inline DWORD g_enumeratedType = 0;
inline DWORD g_enumeratedFlags = 0;
inline int g_offeredPads = 0;  // pads handed to the callback

inline Pad& AddPad(const std::string& label, const std::string& productName, PadFailure failure = PadFailure::kNone) {
  auto pad = std::make_shared<Pad>();
  pad->label = label;
  pad->instanceName = label;
  pad->productName = productName;
  pad->failure = failure;
  // A GUID of its own per pad.
  pad->instance = GUID{0x5A560000u + static_cast<unsigned long>(g_pads.size()),
                       0x1234,
                       0x5678,
                       {0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};
  pad->state.rgdwPOV[0] = pad->state.rgdwPOV[1] = pad->state.rgdwPOV[2] = pad->state.rgdwPOV[3] = 0xFFFFFFFFu;
  g_pads.push_back(pad);
  return *pad;
}

inline void ResetPads() {
  g_pads.clear();
  g_calls.clear();
  g_enumeratedType = 0;
  g_enumeratedFlags = 0;
  g_offeredPads = 0;
}

inline std::shared_ptr<Pad> FindPad(REFGUID instance) {
  for (const auto& pad : g_pads) {
    if (IsEqualGUID(instance, pad->instance)) return pad;
  }
  return nullptr;
}

// The calls made of one pad and its effects, without the label.
inline std::vector<std::string> CallsOf(const std::string& label) {
  std::vector<std::string> calls;
  const std::string prefix = label + ".";
  for (const std::string& call : g_calls) {
    if (call.compare(0, prefix.size(), prefix) == 0) calls.push_back(call.substr(prefix.size()));
  }
  return calls;
}

// What DirectInput checks of a data format: the record sizes, and every object inside
// the data (axes and hats are 4 aligned bytes, buttons one).
inline bool IsValidDataFormat(const DIDATAFORMAT* format) {
  if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT) || format->dwObjSize != sizeof(DIOBJECTDATAFORMAT) ||
      format->dwDataSize % 4 != 0) {
    return false;
  }
  for (DWORD i = 0; i < format->dwNumObjs; ++i) {
    const DIOBJECTDATAFORMAT& object = format->rgodf[i];
    const DWORD size = (object.dwType & DIDFT_BUTTON) != 0 ? 1 : 4;
    if (object.dwOfs + size > format->dwDataSize || object.dwOfs % size != 0) return false;
  }
  return true;
}

class PadEffect final : public IDirectInputEffect {
 public:
  PadEffect(std::shared_ptr<Pad> pad, REFGUID type) : pad_(std::move(pad)) {
    sine_ = IsEqualGUID(type, GUID_Sine) != 0;
    ++pad_->liveEffects;
  }

  STDMETHOD_(HRESULT, QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    Record("Release");
    const ULONG left = --references_;
    if (left == 0) {
      --pad_->liveEffects;
      delete this;
    }
    return left;
  }
  STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return Unexpected("Initialize"); }
  STDMETHOD(GetEffectGuid)(LPGUID) override { return Unexpected("GetEffectGuid"); }
  STDMETHOD(GetParameters)(LPDIEFFECT, DWORD) override { return Unexpected("GetParameters"); }
  STDMETHOD(SetParameters)(LPCDIEFFECT, DWORD) override { return Unexpected("SetParameters"); }
  STDMETHOD(Start)(DWORD iterations, DWORD flags) override {
    char call[64];
    std::snprintf(call, sizeof call, "Start %lu %lu", static_cast<unsigned long>(iterations),
                  static_cast<unsigned long>(flags));
    Record(call);
    if (!pad_->acquired || !pad_->exclusive) return DIERR_NOTEXCLUSIVEACQUIRED;
    Playing() = true;
    return DI_OK;
  }
  STDMETHOD(Stop)() override {
    Record("Stop");
    Playing() = false;
    return DI_OK;
  }
  STDMETHOD(GetEffectStatus)(LPDWORD) override { return Unexpected("GetEffectStatus"); }
  STDMETHOD(Download)() override { return Unexpected("Download"); }
  STDMETHOD(Unload)() override {
    Record("Unload");
    Playing() = false;
    return DI_OK;
  }
  STDMETHOD(Escape)(LPDIEFFESCAPE) override { return Unexpected("Escape"); }

 private:
  bool& Playing() { return sine_ ? pad_->sinePlaying : pad_->constantPlaying; }
  void Record(const char* call) { g_calls.push_back(pad_->label + (sine_ ? ".sine." : ".constant.") + call); }
  HRESULT Unexpected(const char* call) {
    Record(call);
    return E_NOTIMPL;
  }

  std::shared_ptr<Pad> pad_;
  bool sine_ = false;
  ULONG references_ = 1;
};

class PadDevice final : public IDirectInputDevice7A {
 public:
  explicit PadDevice(std::shared_ptr<Pad> pad) : pad_(std::move(pad)) {
    ++pad_->created;
    ++pad_->liveDevices;
  }

  STDMETHOD_(HRESULT, QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    return Unexpected("QueryInterface");
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    Record("Release");
    const ULONG left = --references_;
    if (left == 0) {
      pad_->acquired = false;
      --pad_->liveDevices;
      delete this;
    }
    return left;
  }
  STDMETHOD(GetCapabilities)(LPDIDEVCAPS) override { return Unexpected("GetCapabilities"); }
  STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override { return Unexpected("EnumObjects"); }
  STDMETHOD(GetProperty)(REFGUID, LPDIPROPHEADER) override { return Unexpected("GetProperty"); }
  STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override {
    Record("SetProperty");
    // DirectInput's own properties are small integers posing as GUID references.
    const bool range = &property == &DIPROP_RANGE;
    const bool deadZone = &property == &DIPROP_DEADZONE;
    PropertyWrite write = {range      ? PropertyWrite::kRange
                           : deadZone ? PropertyWrite::kDeadZone
                                      : PropertyWrite::kOther,
                           header->dwObj,
                           header->dwHow,
                           0,
                           0,
                           0};
    if (header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (range) {
      if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
      const DIPROPRANGE* values = reinterpret_cast<const DIPROPRANGE*>(header);
      write.min = values->lMin;
      write.max = values->lMax;
      if (write.min >= write.max) return DIERR_INVALIDPARAM;
    } else if (deadZone) {
      if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
      write.value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
      if (write.value > 10000) return DIERR_INVALIDPARAM;
    }
    pad_->properties.push_back(write);
    // An object named by its offset needs the data format that gives the offsets.
    if (header->dwHow == DIPH_BYOFFSET && !pad_->formatSet) return DIERR_OBJECTNOTFOUND;
    if ((pad_->failure == PadFailure::kRangeX && range && header->dwObj == DIJOFS_X) ||
        (pad_->failure == PadFailure::kDeadZoneY && deadZone && header->dwObj == DIJOFS_Y) ||
        (pad_->failure == PadFailure::kRangeZ && range && header->dwObj == DIJOFS_Z)) {
      return DIERR_OBJECTNOTFOUND;  // the pad lacks the axis
    }
    return DI_OK;
  }
  STDMETHOD(Acquire)() override {
    Record("Acquire");
    if (!pad_->formatSet) return DIERR_INVALIDPARAM;
    if (pad_->acquired) return S_FALSE;
    pad_->acquired = true;
    pad_->exclusive = (pad_->cooperativeFlags & DISCL_EXCLUSIVE) != 0;
    return DI_OK;
  }
  STDMETHOD(Unacquire)() override {
    Record("Unacquire");
    if (!pad_->acquired) return DI_NOEFFECT;
    pad_->acquired = false;
    return DI_OK;
  }
  STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override {
    Record("GetDeviceState");
    if (size != sizeof(DIJOYSTATE) || size != pad_->formatDataSize) return DIERR_INVALIDPARAM;
    if (pad_->lostReads > 0) {
      --pad_->lostReads;
      pad_->acquired = false;
      return DIERR_INPUTLOST;
    }
    if (!pad_->acquired) return DIERR_NOTACQUIRED;
    std::memcpy(data, &pad_->state, size);
    return DI_OK;
  }
  STDMETHOD(GetDeviceData)(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return Unexpected("GetDeviceData"); }
  STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override {
    Record("SetDataFormat");
    if (pad_->acquired) return DIERR_ACQUIRED;
    if (pad_->failure == PadFailure::kDataFormat) return DIERR_INVALIDPARAM;
    pad_->formatValid = IsValidDataFormat(format);
    if (!pad_->formatValid) return DIERR_INVALIDPARAM;
    pad_->formatSet = true;
    pad_->formatDataSize = format->dwDataSize;
    pad_->formatFlags = format->dwFlags;
    return DI_OK;
  }
  STDMETHOD(SetEventNotification)(HANDLE event) override {
    Record("SetEventNotification");
    if (pad_->acquired) return DIERR_ACQUIRED;
    if (pad_->failure == PadFailure::kEventNotification) return DIERR_GENERIC;
    pad_->event = event;
    return DI_OK;
  }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override {
    Record("SetCooperativeLevel");
    if (pad_->acquired) return DIERR_ACQUIRED;
    const bool oneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool oneFocus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if (!oneSharing || !oneFocus || window == nullptr) return DIERR_INVALIDPARAM;
    if (pad_->failure == PadFailure::kCooperativeLevel) return DIERR_GENERIC;
    pad_->cooperativeWindow = window;
    pad_->cooperativeFlags = flags;
    return DI_OK;
  }
  STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override { return Unexpected("GetObjectInfo"); }
  STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA) override { return Unexpected("GetDeviceInfo"); }
  STDMETHOD(RunControlPanel)(HWND, DWORD) override { return Unexpected("RunControlPanel"); }
  STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return Unexpected("Initialize"); }
  STDMETHOD(CreateEffect)(REFGUID type, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT* out, LPUNKNOWN) override {
    Record("CreateEffect");
    *out = nullptr;
    const bool sine = IsEqualGUID(type, GUID_Sine) != 0;
    const bool constant = IsEqualGUID(type, GUID_ConstantForce) != 0;
    if (!sine && !constant) return DIERR_UNSUPPORTED;
    const DWORD parameterSize = sine ? sizeof(DIPERIODIC) : sizeof(DICONSTANTFORCE);
    if (effect == nullptr || effect->dwSize != sizeof(DIEFFECT) || effect->cAxes == 0 || effect->rgdwAxes == nullptr ||
        effect->cbTypeSpecificParams != parameterSize || effect->lpvTypeSpecificParams == nullptr) {
      return DIERR_INVALIDPARAM;
    }
    EffectCreation creation = {type,
                               effect->dwFlags,
                               effect->dwDuration,
                               effect->dwGain,
                               effect->dwTriggerButton,
                               effect->cAxes,
                               effect->rgdwAxes[0],
                               effect->rglDirection != nullptr ? effect->rglDirection[0] : 0,
                               0,
                               0};
    if (sine) {
      const DIPERIODIC* periodic = static_cast<const DIPERIODIC*>(effect->lpvTypeSpecificParams);
      creation.magnitude = static_cast<LONG>(periodic->dwMagnitude);
      creation.period = periodic->dwPeriod;
    } else {
      creation.magnitude = static_cast<const DICONSTANTFORCE*>(effect->lpvTypeSpecificParams)->lMagnitude;
    }
    pad_->effects.push_back(creation);
    // Axes given as offsets are looked up in the data format.
    if ((effect->dwFlags & DIEFF_OBJECTOFFSETS) != 0 && !pad_->formatSet) return DIERR_OBJECTNOTFOUND;
    if ((sine && pad_->failure == PadFailure::kSineEffect) ||
        (constant && pad_->failure == PadFailure::kConstantEffect)) {
      return DIERR_DEVICEFULL;
    }
    *out = new PadEffect(pad_, type);
    return DI_OK;
  }
  STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override { return Unexpected("EnumEffects"); }
  STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOA, REFGUID) override { return Unexpected("GetEffectInfo"); }
  STDMETHOD(GetForceFeedbackState)(LPDWORD) override { return Unexpected("GetForceFeedbackState"); }
  STDMETHOD(SendForceFeedbackCommand)(DWORD) override { return Unexpected("SendForceFeedbackCommand"); }
  STDMETHOD(EnumCreatedEffectObjects)(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override {
    return Unexpected("EnumCreatedEffectObjects");
  }
  STDMETHOD(Escape)(LPDIEFFESCAPE) override { return Unexpected("Escape"); }
  STDMETHOD(Poll)() override {
    Record("Poll");
    return pad_->acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;  // an interrupt-driven pad needs no polling
  }
  STDMETHOD(SendDeviceData)(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override {
    return Unexpected("SendDeviceData");
  }
  STDMETHOD(EnumEffectsInFile)(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override {
    return Unexpected("EnumEffectsInFile");
  }
  STDMETHOD(WriteEffectToFile)(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override {
    return Unexpected("WriteEffectToFile");
  }

 private:
  void Record(const char* call) { g_calls.push_back(pad_->label + "." + call); }
  HRESULT Unexpected(const char* call) {
    Record(call);
    return E_NOTIMPL;
  }

  std::shared_ptr<Pad> pad_;
  ULONG references_ = 1;
};

// EnumDevices for game controllers: every scripted pad, until the callback stops.
inline HRESULT EnumeratePads(DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID reference, DWORD flags) {
  g_enumeratedType = type;
  g_enumeratedFlags = flags;
  g_offeredPads = 0;
  // The callback may not add or remove pads; a copy keeps the loop safe all the same.
  const std::vector<std::shared_ptr<Pad>> pads = g_pads;
  for (const auto& pad : pads) {
    DIDEVICEINSTANCEA instance = {};
    instance.dwSize = sizeof instance;
    instance.guidInstance = pad->instance;
    instance.guidProduct = pad->instance;
    instance.dwDevType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_GAMEPAD << 8);
    std::snprintf(instance.tszInstanceName, sizeof instance.tszInstanceName, "%s", pad->instanceName.c_str());
    std::snprintf(instance.tszProductName, sizeof instance.tszProductName, "%s", pad->productName.c_str());
    ++g_offeredPads;
    if (callback(&instance, reference) == DIENUM_STOP) break;
  }
  return DI_OK;
}

// CreateDeviceEx for a scripted pad's instance.
inline HRESULT CreatePadDevice(const std::shared_ptr<Pad>& pad, REFIID interfaceId, LPVOID* out) {
  *out = nullptr;
  if (!IsEqualIID(interfaceId, IID_IDirectInputDevice7A)) return E_NOINTERFACE;
  if (pad->failure == PadFailure::kCreate) return DIERR_DEVICENOTREG;
  *out = static_cast<IDirectInputDevice7A*>(new PadDevice(pad));
  return DI_OK;
}

}  // namespace fake_direct_input
