#include "engine/core/base/handle_list.h"

int ListInit(ListNode* head, ListNode* tail) {
  head->handle = -1;
  head->data = nullptr;
  head->previous = nullptr;
  head->next = tail;
  tail->handle = -1;
  tail->data = nullptr;
  tail->previous = head;
  tail->next = nullptr;
  return 0;
}

int ListInsertAfter(ListNode* after, ListNode* node, int handle, void* data) {
  node->handle = handle;
  node->data = data;
  node->previous = after;
  node->next = after->next;
  if (after->next != nullptr) after->next->previous = node;
  after->next = node;
  return 0;
}

int ListUnlink(ListNode* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  node->previous = nullptr;
  node->next = nullptr;
  return 0;
}
