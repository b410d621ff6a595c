#pragma once
// The sale screen's automatic pass: management reports left as "CFS*.txt" files by other
// programs are printed, and DAV files are imported and closed, while the till is idle.
#include <QtCore/QStringList>

class TParamsEcf;
class TTeclasFuncao;

// The pass runs only when one of its two switches is on and its interval is above 0 (an
// interval of 0 would never let the screen breathe).
bool ImpressaoAutomaticaAtiva(const TParamsEcf& params);

class TImpressaoAutomatica {
public:
    // One pass; acts only while the sale screen is the active window and no coupon is open.
    void Executa(bool telaAtiva, TTeclasFuncao& teclas);
    // Prints each "CFS*.txt" file of [IMPORTACAO] PATHRELATORIOGERENCIAL (prefix in upper
    // case, extension in any case) in name order as one management report and deletes it
    // once printed. Stops at the first report that fails, which keeps its file.
    bool ImprimeRelatoriosArquivo();
    // Printed files that could not be deleted; never printed again in this run.
    const QStringList& NaoApagados() const { return naoApagados_; }

private:
    QStringList naoApagados_;
};
