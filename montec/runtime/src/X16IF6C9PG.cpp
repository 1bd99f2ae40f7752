// X16IF6C9PG: the runtime object, and the model-wide count of fixpoint conflicts.
#include "X16IF6C9PG/X16IF6C9PG.hpp"

#include "X16IF6C9PG/XNYMULL5J6.hpp"

long long OUY6DWYY9I::VariableReaders::s_Conflicts = 0;

X16IF6C9PG::X16IF6C9PG(unsigned long seed)
  : SFXGG5P7CBF(&m_Schedule), E7XJH6UUEX(m_Schedule.IM54Q6ZI5RLAN), GS71YZCJ2(&m_Engine),
    m_Engine(static_cast<std::mt19937::result_type>(seed))
{
}
