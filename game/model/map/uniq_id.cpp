#include "game/model/map/uniq_id.h"

#include <cstdlib>
#include <ctime>

int CUniqID::Random(int seedFlag) {
  if (seedFlag != 0) std::srand(unsigned(std::time(nullptr)));
  return std::rand();
}

int CUniqID::Use(int id) {
  if (id < 0 || id >= kMaxIds || m_used.test(size_t(id))) return -1;
  m_used.set(size_t(id));
  return 0;
}

bool CUniqID::IsInUse(int id) const { return id >= 0 && id < kMaxIds && m_used.test(size_t(id)); }

int CUniqID::Release(int id) {
  if (!IsInUse(id)) return -1;
  m_used.reset(size_t(id));
  return 0;
}
