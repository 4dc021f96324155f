#include "fuzzy/fuzzy_key_index.h"

#include <algorithm>

namespace lorvane::fuzzy {

namespace {

Failure BudgetSpent() { return MakeFailure(FailureCode::kBudgetExceeded, u"The lookup would take too long"); }

// The ranked keys of one search: a heap whose front is the worst key kept, so that a
// better one replaces it in logarithmic time whatever `top` is.
class Ranking {
 public:
  Ranking(std::vector<RankedKey>& heap, const KeyQuery& query) : heap_(heap), query_(query) { heap_.clear(); }

  // Whether a key whose score is at most `bound` may still rank, whatever its id.
  bool MayTake(double bound) const {
    if (!(bound > 0) || bound < query_.min_score) return false;
    return !Full() || bound >= heap_.front().score;
  }
  // The same for a key of that id: a tie with the worst kept key goes to the lower id.
  bool MayTake(double bound, std::size_t id) const {
    if (!(bound > 0) || bound < query_.min_score) return false;
    if (!Full()) return true;
    const RankedKey& worst = heap_.front();
    return bound > worst.score || (bound == worst.score && id < worst.id);
  }
  // Whether the key was kept: when it was not, no key of the same score and a higher id
  // would be.
  bool Offer(std::size_t id, double score) {
    if (!(score > 0) || score < query_.min_score) return false;
    const RankedKey key{id, score};
    if (!Full()) {
      heap_.push_back(key);
      std::push_heap(heap_.begin(), heap_.end(), Better);
    } else if (Better(key, heap_.front())) {
      std::pop_heap(heap_.begin(), heap_.end(), Better);
      heap_.back() = key;
      std::push_heap(heap_.begin(), heap_.end(), Better);
    } else {
      return false;
    }
    return true;
  }
  void Into(std::vector<RankedKey>& out) {
    std::sort_heap(heap_.begin(), heap_.end(), Better);
    out.assign(heap_.begin(), heap_.end());
  }

  // Ranked before: the higher score, then the lower id.
  static bool Better(const RankedKey& a, const RankedKey& b) {
    return a.score > b.score || (a.score == b.score && a.id < b.id);
  }

 private:
  bool Full() const { return heap_.size() >= query_.top; }
  std::vector<RankedKey>& heap_;
  const KeyQuery& query_;
};

// The queue's order: the highest bound first, then the lowest item (the lowest id).
bool QueueBefore(const KeySearch::Candidate& a, const KeySearch::Candidate& b) {
  return a.bound < b.bound || (a.bound == b.bound && a.item > b.item);
}

}  // namespace

FuzzyKeyIndex::FuzzyKeyIndex() : by_text_(0, TextHash{this}, TextEqual{this}) {}

FuzzyKeyIndex::FuzzyKeyIndex(FuzzyKeyIndex&& other) noexcept
    : by_text_(0, TextHash{this}, TextEqual{this}),
      joined_(std::move(other.joined_)),
      units_(std::move(other.units_)),
      items_(std::move(other.items_)),
      ids_(std::move(other.ids_)),
      lengths_(std::move(other.lengths_)) {
  by_text_.insert(other.by_text_.begin(), other.by_text_.end());
  other.by_text_.clear();
}

std::size_t FuzzyKeyIndex::TextHash::operator()(std::size_t item) const {
  return std::hash<std::u16string_view>()(index->Text(index->items_[item]));
}

bool FuzzyKeyIndex::TextEqual::operator()(std::size_t a, std::size_t b) const {
  return index->Text(index->items_[a]) == index->Text(index->items_[b]);
}

void FuzzyKeyIndex::Add(std::size_t id, std::u16string_view key) {
  // The key is added as a new item, and taken back when an equal one is there.
  items_.push_back(Item{id, units_.size(), key.size(), {}});
  units_.append(key);
  const auto [found, fresh] = by_text_.insert(items_.size() - 1);
  if (fresh) {
    items_.back().buckets = CountBuckets(key);
    return;
  }
  units_.resize(items_.back().offset);
  items_.pop_back();
  joined_.push_back(Joined{*found, id});
}

void FuzzyKeyIndex::Finish() {
  decltype(by_text_)(0, TextHash{this}, TextEqual{this}).swap(by_text_);
  // Each item's ids: its own, then those that joined it, in the order they came (rising).
  std::vector<std::size_t> counts(items_.size() + 1, 1);
  counts.back() = 0;
  for (const Joined& joined : joined_) ++counts[joined.item];
  std::size_t start = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i].ids_begin = items_[i].ids_end = start;
    start += counts[i];
  }
  ids_.assign(start, 0);
  for (Item& item : items_) ids_[item.ids_end++] = item.id;
  for (const Joined& joined : joined_) ids_[items_[joined.item].ids_end++] = joined.id;
  std::vector<Joined>().swap(joined_);

  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.length < b.length; });
  lengths_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (lengths_.empty() || lengths_.back().length != items_[i].length)
      lengths_.push_back(LengthGroup{items_[i].length, i, i});
    lengths_.back().end = i + 1;
  }
}

template <class Ranking>
void FuzzyKeyIndex::OfferIds(Ranking& ranking, const Item& item, double score) const {
  for (std::size_t i = item.ids_begin; i < item.ids_end; ++i)
    if (!ranking.Offer(ids_[i], score)) return;  // nor would the later ids, with the same score
}

Status FuzzyKeyIndex::Find(KeySearch& search, FunctionContext& self, std::u16string_view key, const KeyQuery& query,
                           SearchLimits& budget, std::vector<RankedKey>& out) const {
  out.clear();
  Ranking ranking(search.top, query);
  if (query.top == 0 || items_.empty()) return Ok();
  auto score = [&](const Item& item) -> Status {
    LV_ASSIGN(const double s, LookupScore(self, key, Text(item), budget));
    OfferIds(ranking, item, s);
    return Ok();
  };

  if (query.every_key) {
    std::vector<const Item*> in_order;
    for (const Item& item : items_) in_order.push_back(&item);
    std::sort(in_order.begin(), in_order.end(), [](const Item* a, const Item* b) { return a->id < b->id; });
    // Every id offered, none left out on the strength of the ones before it.
    for (const Item* item : in_order) {
      LV_ASSIGN(const double s, LookupScore(self, key, Text(*item), budget));
      for (std::size_t i = item->ids_begin; i < item->ids_end; ++i) ranking.Offer(ids_[i], s);
    }
    ranking.Into(out);
    return Ok();
  }
  // An empty key has nothing in common with any key: every score is 0.
  if (key.empty()) return Ok();

  search.profile.Set(key);
  std::vector<KeySearch::Candidate>& queue = search.queue;
  queue.clear();
  // Compares the queued keys, best bound first, while their bounds reach `floor`: what no
  // key outside the queue can reach.
  auto drain = [&](double floor) -> Status {
    while (!queue.empty() && queue.front().bound >= floor) {
      const KeySearch::Candidate next = queue.front();
      std::pop_heap(queue.begin(), queue.end(), QueueBefore);
      queue.pop_back();
      if (!ranking.MayTake(next.bound)) {
        queue.clear();  // the rest are bounded lower still
        return Ok();
      }
      if (ranking.MayTake(next.bound, items_[next.item].id)) LV_TRY(score(items_[next.item]));
    }
    return Ok();
  };

  // The length groups in the order of their length ratio to the key, highest first: from
  // the key's own length outwards, on both sides.
  const auto first_longer = std::upper_bound(lengths_.begin(), lengths_.end(), key.size(),
                                             [](std::size_t m, const LengthGroup& g) { return m < g.length; });
  std::size_t down = static_cast<std::size_t>(first_longer - lengths_.begin());  // groups [0, down) not longer
  std::size_t up = down;                                                         // groups [up, end) longer
  const std::size_t cost_per_unit = search.profile.cost_per_unit();
  while (down > 0 || up < lengths_.size()) {
    const double ratio_down = down > 0 ? LengthRatioBound(key.size(), lengths_[down - 1].length) : -1;
    const double ratio_up = up < lengths_.size() ? LengthRatioBound(key.size(), lengths_[up].length) : -1;
    const LengthGroup& group = ratio_down >= ratio_up ? lengths_[--down] : lengths_[up++];
    const double ratio = std::max(ratio_down, ratio_up);
    LV_TRY(drain(ratio));
    if (!ranking.MayTake(ratio)) break;  // nor can any later group, whose ratios are lower
    // The bounds count as steps too, so that a table of many long texts ends within the
    // budget: one a key for the bucket counts, and the units read times the words of the
    // key's bit vector for the subsequence (or once for the exact shared units).
    KeyProfile& profile = search.profile;
    auto spend = [&](uint64_t steps) {
      if (steps > budget.step_budget) return false;
      budget.step_budget -= steps;
      return true;
    };
    for (std::size_t i = group.begin; i < group.end; ++i) {
      const Item& item = items_[i];
      const std::u16string_view text = Text(item);
      // The bucket counts first, which read nothing but the item's counts: most keys end
      // there. Then the common subsequence.
      const bool exact_shared = profile.buckets().overflow || item.buckets.overflow;
      if (!spend(exact_shared ? text.size() : 1)) return BudgetSpent();
      const int32_t shared =
          exact_shared ? profile.SharedUnits(text) : SharedBucketBound(profile.buckets(), item.buckets);
      if (!ranking.MayTake(profile.BoundOf(shared, shared, group.length), item.id)) continue;
      int32_t lcs = shared;
      if (profile.has_bit_vector()) {
        if (!spend(text.size() * cost_per_unit)) return BudgetSpent();
        lcs = profile.Lcs(text);
      }
      const double bound = profile.BoundOf(lcs, shared, group.length);
      if (!ranking.MayTake(bound, item.id)) continue;
      queue.push_back(KeySearch::Candidate{bound, i});
      std::push_heap(queue.begin(), queue.end(), QueueBefore);
    }
  }
  LV_TRY(drain(-1));
  ranking.Into(out);
  return Ok();
}

}  // namespace lorvane::fuzzy
