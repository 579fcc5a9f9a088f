// A DirectInput 7 object that passes everything on to the system's own but can be told
// to fail one step of the keyboard or mouse set-up, so that the start-up's failure paths
// can be run on a machine whose DirectInput works. Game controllers are not the
// system's: it reports the scripted pads of fake_game_controller.h instead.
#pragma once

#include "engine/core/input/win32/input_state.h"

#include "tests/core/input/win32/fake_game_controller.h"

namespace fake_direct_input {

enum class Failure {
  kNone,
  kMouseCreate,
  kMouseFormat,
  kMouseCooperativeLevel,
  kKeyboardCreate,
  kKeyboardFormat,
  kKeyboardCooperativeLevel,
  kKeyboardBufferSize,
  kKeyboardNotification,
  kKeyboardAcquire,
};

inline Failure g_failure = Failure::kNone;
inline decltype(&::CoCreateInstance) g_systemCoCreateInstance = nullptr;

const HRESULT kFailed = DIERR_GENERIC;

// A device that forwards to the system's, failing the calls the failure names.
class Device final : public IDirectInputDevice7A {
 public:
  Device(IDirectInputDevice7A* inner, bool keyboard) : inner_(inner), keyboard_(keyboard) {}

  STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override { return inner_->QueryInterface(riid, out); }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }
  STDMETHOD(GetCapabilities)(LPDIDEVCAPS caps) override { return inner_->GetCapabilities(caps); }
  STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD flags) override {
    return inner_->EnumObjects(callback, ref, flags);
  }
  STDMETHOD(GetProperty)(REFGUID property, LPDIPROPHEADER header) override {
    return inner_->GetProperty(property, header);
  }
  STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override {
    if (Fails(Failure::kKeyboardBufferSize, true)) return kFailed;
    return inner_->SetProperty(property, header);
  }
  STDMETHOD(Acquire)() override {
    Record("Acquire");
    if (Fails(Failure::kKeyboardAcquire, true)) return kFailed;
    return inner_->Acquire();
  }
  STDMETHOD(Unacquire)() override {
    Record("Unacquire");
    return inner_->Unacquire();
  }
  STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override { return inner_->GetDeviceState(size, data); }
  STDMETHOD(GetDeviceData)(DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags) override {
    return inner_->GetDeviceData(size, data, count, flags);
  }
  STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override {
    if (Fails(Failure::kMouseFormat, false) || Fails(Failure::kKeyboardFormat, true)) return kFailed;
    return inner_->SetDataFormat(format);
  }
  STDMETHOD(SetEventNotification)(HANDLE event) override {
    if (Fails(Failure::kKeyboardNotification, true)) return kFailed;
    return inner_->SetEventNotification(event);
  }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override {
    if (Fails(Failure::kMouseCooperativeLevel, false) || Fails(Failure::kKeyboardCooperativeLevel, true)) {
      return kFailed;
    }
    return inner_->SetCooperativeLevel(window, flags);
  }
  STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) override {
    return inner_->GetObjectInfo(info, object, how);
  }
  STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA info) override { return inner_->GetDeviceInfo(info); }
  STDMETHOD(RunControlPanel)(HWND owner, DWORD flags) override { return inner_->RunControlPanel(owner, flags); }
  STDMETHOD(Initialize)(HINSTANCE instance, DWORD version, REFGUID guid) override {
    return inner_->Initialize(instance, version, guid);
  }
  STDMETHOD(CreateEffect)(REFGUID guid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT* out, LPUNKNOWN outer) override {
    return inner_->CreateEffect(guid, effect, out, outer);
  }
  STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKA callback, LPVOID ref, DWORD type) override {
    return inner_->EnumEffects(callback, ref, type);
  }
  STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOA info, REFGUID guid) override { return inner_->GetEffectInfo(info, guid); }
  STDMETHOD(GetForceFeedbackState)(LPDWORD out) override { return inner_->GetForceFeedbackState(out); }
  STDMETHOD(SendForceFeedbackCommand)(DWORD flags) override { return inner_->SendForceFeedbackCommand(flags); }
  STDMETHOD(EnumCreatedEffectObjects)(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID ref, DWORD flags) override {
    return inner_->EnumCreatedEffectObjects(callback, ref, flags);
  }
  STDMETHOD(Escape)(LPDIEFFESCAPE escape) override { return inner_->Escape(escape); }
  STDMETHOD(Poll)() override { return inner_->Poll(); }
  STDMETHOD(SendDeviceData)(DWORD size, LPCDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags) override {
    return inner_->SendDeviceData(size, data, count, flags);
  }
  STDMETHOD(EnumEffectsInFile)(LPCSTR file, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID ref, DWORD flags) override {
    return inner_->EnumEffectsInFile(file, callback, ref, flags);
  }
  STDMETHOD(WriteEffectToFile)(LPCSTR file, DWORD entries, LPDIFILEEFFECT effects, DWORD flags) override {
    return inner_->WriteEffectToFile(file, entries, effects, flags);
  }

 private:
  bool Fails(Failure failure, bool keyboard) const { return g_failure == failure && keyboard_ == keyboard; }
  void Record(const char* call) const { g_calls.push_back(std::string(keyboard_ ? "keyboard." : "mouse.") + call); }

  IDirectInputDevice7A* inner_;
  bool keyboard_;
  ULONG references_ = 1;
};

class DirectInput final : public IDirectInput7A {
 public:
  explicit DirectInput(IDirectInput7A* inner) : inner_(inner) {}

  STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override { return inner_->QueryInterface(riid, out); }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }
  STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICEA* out, LPUNKNOWN outer) override {
    return inner_->CreateDevice(guid, out, outer);
  }
  STDMETHOD(EnumDevices)(DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD flags) override {
    if ((type & 0xFF) == DIDEVTYPE_JOYSTICK) return EnumeratePads(type, callback, ref, flags);
    return inner_->EnumDevices(type, callback, ref, flags);
  }
  STDMETHOD(GetDeviceStatus)(REFGUID guid) override { return inner_->GetDeviceStatus(guid); }
  STDMETHOD(RunControlPanel)(HWND owner, DWORD flags) override { return inner_->RunControlPanel(owner, flags); }
  STDMETHOD(Initialize)(HINSTANCE instance, DWORD version) override { return inner_->Initialize(instance, version); }
  STDMETHOD(FindDevice)(REFGUID guid, LPCSTR name, LPGUID instance) override {
    return inner_->FindDevice(guid, name, instance);
  }
  STDMETHOD(CreateDeviceEx)(REFGUID guid, REFIID riid, LPVOID* out, LPUNKNOWN outer) override {
    if (const std::shared_ptr<Pad> pad = FindPad(guid)) return CreatePadDevice(pad, riid, out);
    const bool keyboard = IsEqualGUID(guid, GUID_SysKeyboard) != 0;
    const bool mouse = IsEqualGUID(guid, GUID_SysMouse) != 0;
    if ((keyboard && g_failure == Failure::kKeyboardCreate) || (mouse && g_failure == Failure::kMouseCreate)) {
      *out = nullptr;
      return DIERR_DEVICENOTREG;
    }
    IDirectInputDevice7A* inner = nullptr;
    const HRESULT result = inner_->CreateDeviceEx(guid, riid, reinterpret_cast<void**>(&inner), outer);
    if (FAILED(result)) return result;
    if (!keyboard && !mouse) {
      *out = inner;
      return result;
    }
    *out = static_cast<IDirectInputDevice7A*>(new Device(inner, keyboard));
    return result;
  }

 private:
  IDirectInput7A* inner_;
  ULONG references_ = 1;
};

// Stands in for ole32's CoCreateInstance: DirectInput 7 comes wrapped.
inline HRESULT WINAPI CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                                       LPVOID* out) {
  const HRESULT result = g_systemCoCreateInstance(classId, outer, context, interfaceId, out);
  if (FAILED(result) || !IsEqualCLSID(classId, CLSID_DirectInput) || !IsEqualIID(interfaceId, IID_IDirectInput7A)) {
    return result;
  }
  *out = static_cast<IDirectInput7A*>(new DirectInput(static_cast<IDirectInput7A*>(*out)));
  return result;
}

}  // namespace fake_direct_input
