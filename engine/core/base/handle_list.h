// Doubly linked lists between a head and a tail sentinel. The handle manager keeps each
// type's live records in one (newest first); sound keeps lists of its own with them.
#pragma once

struct ListNode {
  int handle;  // -1 in the sentinels
  void* data;  // the record; null in the sentinels
  ListNode* previous;
  ListNode* next;
};

// Makes an empty list of the two sentinels. Returns 0.
int ListInit(ListNode* head, ListNode* tail);
// Links node right after the given node and stores handle and data in it. Returns 0.
int ListInsertAfter(ListNode* after, ListNode* node, int handle, void* data);
// Takes the node out of its list. Returns 0.
int ListUnlink(ListNode* node);
