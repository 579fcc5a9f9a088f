// AM_MEDIA_TYPE records as the pins keep and hand them out: the format block and the
// unknown a type may carry are the record's own, allocated with the COM task allocator,
// as callers of IPin and IEnumMediaTypes free them.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/dshow/media_type_rules.h"

// Frees a record's format block and releases its unknown; the record is left empty.
void FreeMediaTypeFields(AM_MEDIA_TYPE* type);
// Copies src into an empty dst with a format block of its own. S_OK, or E_OUTOFMEMORY
// (dst is then empty).
HRESULT CopyMediaTypeFields(AM_MEDIA_TYPE* dst, const AM_MEDIA_TYPE* src);
// A task-allocated copy of src, or null.
AM_MEDIA_TYPE* CloneMediaType(const AM_MEDIA_TYPE* src);
// Frees a task-allocated record and its fields.
void DeleteMediaType(AM_MEDIA_TYPE* type);
// 1 when the major type, subtype, format type and format block are the same.
int SameMediaType(const AM_MEDIA_TYPE* a, const AM_MEDIA_TYPE* b);
// The three GUIDs that acceptance rules look at.
MediaTypeGuids MediaTypeGuidsOf(const AM_MEDIA_TYPE* type);
