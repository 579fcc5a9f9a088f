// A Direct3D that records: every call of the seam (direct3d_calls.h) is logged as a line
// "name(arguments)", without the object it acts on, and answers as a willing adapter
// would unless a test scripts otherwise. Objects are fake pointers with reference
// counts, so that a test can see what is left alive. The system calls run on a
// scripted clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_call_list.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

namespace graphics_test {

enum CallIndex {
#define ZV_INDEX(name) kCall_##name,
  ZV_DIRECT3D_CALLS(ZV_INDEX)
#undef ZV_INDEX
};

inline const char* CallName(int index) {
  static const char* const kNames[] = {
#define ZV_NAME(name) #name,
      ZV_DIRECT3D_CALLS(ZV_NAME)
#undef ZV_NAME
  };
  return kNames[index];
}

struct FakeObject {
  std::string name;
  int references;
};

class Direct3DRecorder;
inline Direct3DRecorder*& ActiveRecorder() {
  static Direct3DRecorder* recorder = nullptr;
  return recorder;
}

class Direct3DRecorder {
 public:
  // What the calls answer.
  std::set<uint32_t> missingTextureFormats;  // CheckDeviceFormat fails for these, any usage
  std::set<uint32_t> missingRenderFormats;   // ... and for these with the render-target usage
  std::set<uint32_t> missingDepthFormats;    // CheckDepthStencilMatch fails for these
  DeviceCaps adapterCaps = DefaultCaps();
  DeviceCaps deviceCaps = DefaultCaps();
  uint32_t desktopFormat = kFmtX8R8G8B8;
  uint32_t r5g6b5Modes = 1;
  int windowed = 1;
  SurfaceDescription surface = {kFmtX8R8G8B8, 640, 480};
  // Results given to the next calls of a name instead of success, in order.
  std::map<std::string, std::deque<int32_t>> scripted;

  // The scripted clock: vertical blanks come at these times (microseconds), then every
  // blankPeriod after the last.
  int64_t now = 0;
  std::vector<int64_t> blanks;
  int64_t blankPeriod = 16667;
  int waits = 0;
  // How many times directDrawBusy answers that the DirectDraw creation begun still runs.
  int directDrawBusyAnswers = 0;
  int sleeps = 0;
  int64_t lockCost = 0;      // microseconds a surface lock takes
  int64_t readBackCost = 0;  // microseconds GetRenderTargetData takes

  // What the calls left behind.
  std::vector<std::string> calls;
  std::map<void*, FakeObject> objects;
  std::map<uint32_t, std::vector<float>> transforms;            // by transform state, the last matrix
  std::map<std::pair<int, int>, std::vector<float>> constants;  // (kind, slot) -> 4 values
  std::vector<std::vector<uint16_t>> indexCalls;                // indices of each indexed draw
  std::vector<const void*> drawnVertices;                       // the buffer of each draw
  std::vector<std::vector<unsigned char>> drawnBytes;           // a copy of each draw's vertices
  std::vector<unsigned char> lockMemory = std::vector<unsigned char>(128 * 128 * 128 * 4);
  int32_t lockPitch = 1024;  // bytes a row of every surface and texture lock

  Direct3DRecorder() {
    ActiveRecorder() = this;
    table_ = MakeTable();
    system_ = MakeSystem();
    SetDirect3DCalls(&table_);
    SetGraphicsSystemCalls(&system_);
  }
  ~Direct3DRecorder() {
    SetDirect3DCalls(nullptr);
    SetGraphicsSystemCalls(nullptr);
    Graphics().direct3d = Direct3DObjects{};
    ActiveRecorder() = nullptr;
  }
  Direct3DRecorder(const Direct3DRecorder&) = delete;
  Direct3DRecorder& operator=(const Direct3DRecorder&) = delete;

  static DeviceCaps DefaultCaps() {
    DeviceCaps caps = {};
    caps.primitiveMiscCaps = kPMiscCapsTssArgTemp | kPMiscCapsBlendOp;
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 4096;
    caps.maxPrimitiveCount = 1048575;
    caps.maxVertexIndex = 1048575;
    caps.numSimultaneousRTs = 4;
    caps.vertexShaderVersion = 0xFFFE0300u;
    caps.pixelShaderVersion = 0xFFFF0300u;
    return caps;
  }

  void* NewObject(const std::string& kind) {
    ++made_;
    void* pointer = &storage_[made_ % kStorage];
    objects[pointer] = FakeObject{kind + std::to_string(made_), 1};
    return pointer;
  }
  std::string NameOf(const void* pointer) const {
    if (pointer == nullptr) return "null";
    auto found = objects.find(const_cast<void*>(pointer));
    return found != objects.end() ? found->second.name : "?";
  }
  // Names of the objects whose references are not all released.
  std::vector<std::string> Live() const {
    std::vector<std::string> names;
    for (const auto& entry : objects) {
      if (entry.second.references > 0) names.push_back(entry.second.name);
    }
    return names;
  }
  // A device as creation would leave it, without the creation's calls.
  void* GiveDevice() {
    Graphics().direct3d.d3d = NewObject("d3d");
    Graphics().direct3d.device = NewObject("device");
    Graphics().direct3d.backBuffer = NewObject("backBuffer");
    return Graphics().direct3d.device;
  }
  void Clear() {
    calls.clear();
    transforms.clear();
    constants.clear();
    indexCalls.clear();
    drawnVertices.clear();
    drawnBytes.clear();
  }
  int Count(const std::string& text) const { return static_cast<int>(std::count(calls.begin(), calls.end(), text)); }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
  }
  // Position of the first call with the text, or -1.
  int IndexOf(const std::string& text, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i) {
      if (calls[i] == text) return static_cast<int>(i);
    }
    return -1;
  }

  // Whether the next call of the name is scripted to fail (a negative result, which
  // *result receives); a scripted 0 lets that call succeed.
  bool Scripted(const char* name, int32_t* result) {
    auto found = scripted.find(name);
    if (found == scripted.end() || found->second.empty()) return false;
    *result = found->second.front();
    found->second.pop_front();
    return *result < 0;
  }
  void Log(const std::string& line) { calls.push_back(line); }

  // Formatting of arguments.
  static std::string Describe(const char* text) { return text != nullptr ? text : "null"; }
  static std::string Describe(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  static std::string Describe(void* object) { return ActiveRecorder()->NameOf(object); }
  static std::string Describe(const DeviceViewport* v) {
    if (v == nullptr) return "null";
    return "{" + std::to_string(v->x) + "," + std::to_string(v->y) + "," + std::to_string(v->width) + "," +
           std::to_string(v->height) + "}";
  }
  static std::string Describe(const DeviceRect* r) {
    if (r == nullptr) return "null";
    return "{" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom) + "}";
  }
  template <typename T>
  static std::string Describe(T value) {
    if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_pointer_v<T>) {
      return value != nullptr ? "&" : "null";
    } else {
      return "?";
    }
  }

 private:
  static const int kStorage = 4096;
  char storage_[kStorage] = {};
  int made_ = 0;
  Direct3DCalls table_;
  GraphicsSystemCalls system_;

  static Direct3DRecorder& R() { return *ActiveRecorder(); }

  // The generic call: logged; out-pointers get new objects unless scripted to fail.
  template <int I, typename F>
  struct Recorded;
  template <int I, typename Ret, typename First, typename... Rest>
  struct Recorded<I, Ret (*)(First, Rest...)> {
    static Ret Call(First first, Rest... rest) {
      std::string line = CallName(I);
      line += "(";
      std::vector<std::string> parts;
      if constexpr (!std::is_same_v<First, void*>) parts.push_back(Describe(first));
      (parts.push_back(Describe(rest)), ...);
      for (size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? "," : "") + parts[i];
      line += ")";
      R().Log(line);
      int32_t failure = 0;
      const bool fails = R().Scripted(CallName(I), &failure);
      if constexpr (std::is_same_v<First, void**>) Fill(first, fails);
      (Fill(rest, fails), ...);
      if constexpr (std::is_same_v<Ret, void>) {
        return;
      } else if constexpr (std::is_pointer_v<Ret>) {
        return fails ? nullptr : static_cast<Ret>(R().NewObject(CallName(I)));
      } else {
        return static_cast<Ret>(fails ? failure : 0);
      }
    }
    template <typename T>
    static void Fill(T value, bool fails) {
      if constexpr (std::is_same_v<T, void**>) {
        if (value != nullptr) *value = fails ? nullptr : R().NewObject(CallName(I));
      }
    }
  };
  template <int I, typename Ret>
  struct Recorded<I, Ret (*)()> {
    static Ret Call() {
      R().Log(std::string(CallName(I)) + "()");
      int32_t failure = 0;
      const bool fails = R().Scripted(CallName(I), &failure);
      if constexpr (std::is_void_v<Ret>) {
        return;
      } else if constexpr (std::is_pointer_v<Ret>) {
        return fails ? nullptr : static_cast<Ret>(R().NewObject(CallName(I)));
      } else {
        return static_cast<Ret>(fails ? failure : 0);
      }
    }
  };

  static int32_t Failure(const char* name) {
    int32_t result = 0;
    return R().Scripted(name, &result) ? result : 0;
  }

  static Direct3DCalls MakeTable() {
    Direct3DCalls table = {};
#define ZV_RECORDED(name) table.name = &Recorded<kCall_##name, decltype(table.name)>::Call;
    ZV_DIRECT3D_CALLS(ZV_RECORDED)
#undef ZV_RECORDED
    table.release = [](void* object) -> uint32_t {
      R().Log("release(" + R().NameOf(object) + ")");
      auto found = R().objects.find(object);
      if (found == R().objects.end()) {
        ADD_FAILURE() << "release of an object never made";
        return 0;
      }
      if (found->second.references <= 0) ADD_FAILURE() << "release of a released object: " << found->second.name;
      return static_cast<uint32_t>(--found->second.references);
    };
    // Modules and entry points are not counted objects: the library is freed, not released.
    table.freeLibrary = [](void* module) {
      R().Log("freeLibrary()");
      auto found = R().objects.find(module);
      if (found != R().objects.end()) found->second.references = 0;
    };
    table.findEntry = [](void*, const char* name) -> void* {
      R().Log(std::string("findEntry(") + name + ")");
      int32_t failure = 0;
      if (R().Scripted(name, &failure)) return nullptr;
      void* entry = R().NewObject(name);
      R().objects[entry].references = 0;
      return entry;
    };
    table.checkDeviceFormat = [](void*, uint32_t, uint32_t usage, uint32_t, uint32_t format) -> int32_t {
      R().Log("checkDeviceFormat(" + std::to_string(usage) + "," + std::to_string(format) + ")");
      const bool missing = R().missingTextureFormats.count(format) != 0 ||
                           (usage == kUsageRenderTarget && R().missingRenderFormats.count(format) != 0);
      return missing ? kD3DErrNotAvailable : kD3DOk;
    };
    table.checkDepthStencilMatch = [](void*, uint32_t, uint32_t, uint32_t format) -> int32_t {
      R().Log("checkDepthStencilMatch(" + std::to_string(format) + ")");
      return R().missingDepthFormats.count(format) != 0 ? kD3DErrNotAvailable : kD3DOk;
    };
    table.getAdapterCaps = [](void*, DeviceCaps* out) -> int32_t {
      R().Log("getAdapterCaps()");
      *out = R().adapterCaps;
      return kD3DOk;
    };
    table.getDeviceCaps = [](void*, DeviceCaps* out) -> int32_t {
      R().Log("getDeviceCaps()");
      *out = R().deviceCaps;
      return kD3DOk;
    };
    table.getAdapterDisplayFormat = [](void*, uint32_t* format) -> int32_t {
      *format = R().desktopFormat;
      return kD3DOk;
    };
    table.getAdapterModeCount = [](void*, uint32_t format) -> uint32_t {
      return format == kFmtR5G6B5 ? R().r5g6b5Modes : 1;
    };
    table.getAdapterIdentifier = [](void*, AdapterIdentity* out) -> int32_t {
      std::snprintf(out->driver, sizeof out->driver, "fake.dll");
      std::snprintf(out->description, sizeof out->description, "Fake Adapter");
      return kD3DOk;
    };
    table.createDevice = [](void*, int ex, const DevicePresentSettings* settings, uint32_t behaviour,
                            void** device) -> int32_t {
      R().Log("createDevice(" + std::to_string(ex) + "," + std::to_string(behaviour) + "," +
              std::to_string(settings->width) + "x" + std::to_string(settings->height) + "," +
              std::to_string(settings->backBufferFormat) + "," + std::to_string(settings->windowed) + ")");
      const int32_t failure = Failure("createDevice");
      *device = failure < 0 ? nullptr : R().NewObject("device");
      return failure;
    };
    table.surfaceGetDesc = [](void*, SurfaceDescription* out) -> int32_t {
      *out = R().surface;
      return kD3DOk;
    };
    table.surfaceLockRect = [](void*, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t) -> int32_t {
      R().Log("surfaceLockRect(" + Describe(rect) + ")");
      R().now += R().lockCost;
      const int32_t failure = Failure("surfaceLockRect");
      *locked = DeviceLockedRect{R().lockPitch, R().lockMemory.data()};
      return failure;
    };
    table.getRenderTargetData = [](void*, void*, void*) -> int32_t {
      R().Log("getRenderTargetData()");
      R().now += R().readBackCost;
      return Failure("getRenderTargetData");
    };
    table.textureLockRect = [](void*, uint32_t, DeviceLockedRect* locked, const DeviceRect*, uint32_t) -> int32_t {
      R().Log("textureLockRect()");
      *locked = DeviceLockedRect{R().lockPitch, R().lockMemory.data()};
      return Failure("textureLockRect");
    };
    table.volumeTextureLockBox = [](void*, uint32_t, DeviceLockedBox* locked, uint32_t) -> int32_t {
      R().Log("volumeTextureLockBox()");
      *locked = DeviceLockedBox{128 * 4, 128 * 128 * 4, R().lockMemory.data()};
      return Failure("volumeTextureLockBox");
    };
    table.directDrawBusy = []() -> int32_t {
      R().Log("directDrawBusy()");
      if (R().directDrawBusyAnswers <= 0) return 0;
      --R().directDrawBusyAnswers;
      return 1;
    };
    table.directDrawWaitForVerticalBlank = [](void*) -> int32_t {
      Direct3DRecorder& r = R();
      ++r.waits;
      int64_t next = r.blanks.empty() ? r.blankPeriod : r.blanks.back() + r.blankPeriod;
      for (int64_t blank : r.blanks) {
        if (blank > r.now) {
          next = blank;
          break;
        }
      }
      while (next <= r.now) next += r.blankPeriod;
      r.now = next;
      return kD3DOk;
    };
    table.setTransform = [](void*, uint32_t state, const float* matrix) -> int32_t {
      R().Log("setTransform(" + std::to_string(state) + ")");
      R().transforms[state] = std::vector<float>(matrix, matrix + 16);
      return kD3DOk;
    };
    table.drawPrimitiveUP = [](void*, uint32_t type, uint32_t count, const void* vertices, uint32_t stride) -> int32_t {
      R().Log("drawPrimitiveUP(" + std::to_string(type) + "," + std::to_string(count) + "," + std::to_string(stride) +
              ")");
      R().drawnVertices.push_back(vertices);
      const uint32_t used = type == kPtTriangleList                              ? count * 3
                            : type == kPtTriangleStrip || type == kPtTriangleFan ? count + 2
                            : type == kPtLineList                                ? count * 2
                            : type == kPtLineStrip                               ? count + 1
                                                                                 : count;
      const unsigned char* bytes = static_cast<const unsigned char*>(vertices);
      R().drawnBytes.emplace_back(bytes, bytes + used * stride);
      return kD3DOk;
    };
    table.drawIndexedPrimitiveUP = [](void*, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                      const void* vertices, uint32_t stride) -> int32_t {
      R().Log("drawIndexedPrimitiveUP(" + std::to_string(type) + "," + std::to_string(minIndex) + "," +
              std::to_string(vertexCount) + "," + std::to_string(primitiveCount) + "," + std::to_string(indexFormat) +
              "," + std::to_string(stride) + ")");
      const uint16_t* first = static_cast<const uint16_t*>(indices);
      R().indexCalls.emplace_back(first, first + primitiveCount + 2);
      R().drawnVertices.push_back(vertices);
      const unsigned char* bytes = static_cast<const unsigned char*>(vertices);
      R().drawnBytes.emplace_back(bytes, bytes + vertexCount * stride);
      return kD3DOk;
    };
    table.setVertexShaderConstantF = [](void*, uint32_t start, const float* values, uint32_t count) -> int32_t {
      return Constants(kConstantVertexFloat, start, values, count);
    };
    table.setPixelShaderConstantF = [](void*, uint32_t start, const float* values, uint32_t count) -> int32_t {
      return Constants(kConstantPixelFloat, start, values, count);
    };
    return table;
  }

  static int32_t Constants(int kind, uint32_t start, const float* values, uint32_t count) {
    R().Log((kind == kConstantVertexFloat ? "setVertexShaderConstantF(" : "setPixelShaderConstantF(") +
            std::to_string(start) + "," + std::to_string(count) + ")");
    for (uint32_t i = 0; i < count; ++i) {
      R().constants[{kind, static_cast<int>(start + i)}] = std::vector<float>(values + 4 * i, values + 4 * i + 4);
    }
    return kD3DOk;
  }

  static GraphicsSystemCalls MakeSystem() {
    GraphicsSystemCalls system = {};
    system.nowMicroseconds = []() -> int64_t { return R().now; };
    system.sleepMilliseconds = [](int milliseconds) {
      ++R().sleeps;
      R().now += milliseconds * 1000;
    };
    system.isWindowed = []() { return R().windowed; };
    system.enableDesktopComposition = [](int enable) {
      R().Log("enableDesktopComposition(" + std::to_string(enable) + ")");
      return 0;
    };
    system.hasDesktopCompositionSwitch = []() { return 1; };
    system.restoreDesktopDisplayMode = []() { R().Log("restoreDesktopDisplayMode()"); };
    return system;
  }
};

// A recorder with a device as creation leaves it and the state cache started on it;
// the calls of that start are cleared.
class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsState();
    recorder_.GiveDevice();
    DeriveDeviceCapabilities(recorder_.deviceCaps, kFmtX8R8G8B8, &Graphics().capabilities);
    ASSERT_EQ(0, InitDeviceStateCache());
    DiscardVertexBatch();
    recorder_.Clear();
  }
  void TearDown() override {
    DiscardVertexBatch();
    ResetGraphicsState();
  }
  // Queues n screen-space vertices without texture as a triangle list.
  void QueueTriangles(int n) {
    ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtTriangleList, n));
  }

  Direct3DRecorder recorder_;
};

}  // namespace graphics_test
