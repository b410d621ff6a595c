#pragma once
// TDmDBF: the table-file implementation of the database interface ([CONEXAO] DATABASE
// "DBF"). Until its operations are built it keeps every default of the base module, so a
// till configured for table files finds nothing and records nothing.
#include "core/interfaces/uDmPdvFisc.h"

class TDmDBF : public TDmPdvFisc {};
