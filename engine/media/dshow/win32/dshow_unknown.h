// The root of the library's DirectShow objects: an IUnknown that can be aggregated. Each
// object keeps its own reference count and interfaces behind a non-delegating IUnknown;
// the IUnknown its interfaces show delegates to the outer object when there is one, to
// the non-delegating one otherwise. Pins and other parts of a filter pass the filter as
// their outer object, so that they live exactly as long as it does.
#pragma once

#include <windows.h>

#include <unknwn.h>
// The DirectShow result codes every object of the layer answers with.
#include <vfwmsgs.h>

// The inner IUnknown. Its first three slots are laid out as IUnknown's, so that an object
// without an outer one can hand it out as its own IUnknown.
struct INonDelegatingUnknown {
  virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

class D_CUnknown : public INonDelegatingUnknown {
 public:
  // name: for the reader of a debugger only. outer: the aggregating object, or null.
  D_CUnknown(const char* name, IUnknown* outer);
  virtual ~D_CUnknown();
  D_CUnknown(const D_CUnknown&) = delete;
  D_CUnknown& operator=(const D_CUnknown&) = delete;

  // Answers IUnknown; derived classes add their interfaces and end with this.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  // Deletes the object when the count reaches 0.
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  IUnknown* GetOwner() const { return m_owner; }
  const char* GetObjectName() const { return m_name; }

 private:
  IUnknown* m_owner;
  const char* m_name;
  volatile LONG m_references;
};

// The library's DirectShow objects alive now (each pin counts), so that a test can see
// that a graph's objects were all released.
LONG GetLiveDirectShowObjectCount();

// Hands out an interface pointer with a reference: S_OK, or E_POINTER for a null out.
HRESULT GetInterface(IUnknown* unknown, void** out);

// Releases the interface a pointer holds, if any, and clears the pointer.
template <typename T>
void ReleaseInterface(T** object) {
  if (*object != nullptr) (*object)->Release();
  *object = nullptr;
}

// The IUnknown of every interface an object exposes: forwarded to its owner.
#define D_DECLARE_IUNKNOWN                                                    \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { \
    return GetOwner()->QueryInterface(iid, out);                              \
  }                                                                           \
  ULONG STDMETHODCALLTYPE AddRef() override { return GetOwner()->AddRef(); }  \
  ULONG STDMETHODCALLTYPE Release() override { return GetOwner()->Release(); }
