#pragma once
// The text reports' print settings ("RelatorP.ini" in the base folder): the font size and the
// zoom the operator left in the system-printer preview, one section per system, menu option,
// report number ("0") and local configuration.
#include <QtCore/QString>

class TPrintFast;

// All the section's values or none; False with the reason in `erro`.
bool GravaRelatorP(const TPrintFast& job, QString& erro);
// The section a job's settings go to.
QString SecaoRelatorP(const TPrintFast& job);
QString ArquivoRelatorP();
