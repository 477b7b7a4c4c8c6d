// Lets range-for walk a container through its enumerator: the iterator owns
// one enumerator and ends when MoveNext answers false. Single pass, like the
// enumerator; belongs to the thread that walks.
#pragma once

#include <iterator>
#include <utility>

namespace Net::System::detail {

template <typename Enumerator, typename T>
class EnumeratorIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = T;

  explicit EnumeratorIterator(Enumerator enumerator) : enumerator_(std::move(enumerator)) {
    ++*this;
  }
  const T& operator*() const noexcept { return enumerator_.Current(); }
  EnumeratorIterator& operator++() {
    done_ = !enumerator_.MoveNext();
    return *this;
  }
  void operator++(int) { ++*this; }
  bool operator==(std::default_sentinel_t) const noexcept { return done_; }

 private:
  Enumerator enumerator_;
  bool done_ = false;
};

}  // namespace Net::System::detail
