// GRVLinkedList: the intrusive singly linked list the framework's objects
// are threaded on; a list is named by a pointer to its first element.
#pragma once

class GRVLinkedList {
 public:
  GRVLinkedList() = default;
  virtual ~GRVLinkedList() = default;
  GRVLinkedList(const GRVLinkedList&) = delete;
  GRVLinkedList& operator=(const GRVLinkedList&) = delete;

  // Puts this element at the head of the list.
  void Prepend(GRVLinkedList** head) {
    next = *head;
    *head = this;
  }
  // Unlinks this element when it is in the list; next becomes null anyway.
  void Remove(GRVLinkedList** head);

  GRVLinkedList* next = nullptr;
};
