#pragma once
// The scale over PCSCALE.DLL, loaded once for the whole process. A reading starts the
// scale, waits a second for it to settle, and reads the weight by the kind the scale's
// name gives.
#include "core/interfaces/ClassBalanca.h"
#include "devices/kit/VinculadoDriver.h"

class TBalancaPcScale : public TBalanca {
public:
    // The weight in kilograms ("MF" scales answer it whole); 0 when the reading does not
    // start, the status says no weight, the parameters cannot be read or the name is of no
    // known kind. The reading is always finished once started; a failed finish lets the
    // library show its error.
    double LePeso() override;
    // Raises ErroCarregaDll when the library cannot be loaded.
    static void CarregaDll();

    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }

private:
    double Leitura();

    Dormidor dorme_ = DormidorReal();
};
