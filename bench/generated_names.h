// Generated person names for the lookup benchmarks: clean names, and misspelt copies of
// some of them (one or two edits: a unit replaced, dropped, doubled or two swapped, and
// the letter case changed now and then). A fixed seed makes every run alike.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lorvane::benchdata {

inline std::u16string Syllables(std::mt19937& random, int count) {
  static const char* const kSyllables[] = {"ab", "al", "an", "ar", "ba", "be", "bo", "ca", "chi", "da", "de", "do",
                                           "el", "en", "er", "fa", "fi", "ga", "gu", "ha", "ho", "ia", "in", "ja",
                                           "ka", "ki", "la", "le", "li", "lo", "ma", "me", "mi", "mo", "na", "ne",
                                           "ni", "no", "or", "pa", "pe", "ra", "re", "ri", "ro", "sa", "se", "si",
                                           "so", "ta", "te", "ti", "to", "tz", "va", "vi", "wa", "ya", "za", "zo"};
  std::u16string out;
  for (int i = 0; i < count; ++i) {
    const char* s = kSyllables[random() % std::size(kSyllables)];
    while (*s) out.push_back(static_cast<char16_t>(*s++));
  }
  out[0] = static_cast<char16_t>(out[0] - u'a' + u'A');
  return out;
}

// `count` names "First Last", first names of 2 to 3 syllables, last names of 2 to 4.
inline std::vector<std::u16string> CleanNames(std::size_t count, uint32_t seed = 20261225) {
  std::mt19937 random(seed);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < count; ++i)
    names.push_back(Syllables(random, 2 + static_cast<int>(random() % 2)) + u" " +
                    Syllables(random, 2 + static_cast<int>(random() % 3)));
  return names;
}

inline std::u16string Misspelt(std::mt19937& random, std::u16string name) {
  const int edits = 1 + static_cast<int>(random() % 2);
  for (int e = 0; e < edits && name.size() > 2; ++e) {
    const std::size_t at = random() % (name.size() - 1);
    switch (random() % 4) {
      case 0: name[at] = static_cast<char16_t>(u'a' + random() % 26); break;
      case 1: name.erase(at, 1); break;
      case 2: name.insert(at, 1, name[at]); break;
      default: std::swap(name[at], name[at + 1]); break;
    }
  }
  if (random() % 5 == 0)
    for (char16_t& c : name)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return name;
}

// `count` misspelt copies of names picked at random.
inline std::vector<std::u16string> MisspeltNames(const std::vector<std::u16string>& names, std::size_t count,
                                                 uint32_t seed = 7) {
  std::mt19937 random(seed);
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(Misspelt(random, names[random() % names.size()]));
  return out;
}

}  // namespace lorvane::benchdata
