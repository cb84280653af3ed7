// The framework's intrusive list.
#include "cards/framework/grv_linked_list.h"

// Walks the links rather than the elements, so unlinking the head needs no special case.
void GRVLinkedList::Remove(GRVLinkedList** head) {
  for (GRVLinkedList** link = head; *link != nullptr; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      break;
    }
  }
  next = nullptr;
}
