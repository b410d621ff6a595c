/*
 * Connects the closing's four Farmácia Popular openings to their windows. Each handler builds what
 * it needs when called and translates the window's outcome into the value its opening returns, so
 * no dialog state survives between calls.
 */
#include "services/forms/DialogosFarmaciaPopular.h"

#include "closing/kit/EsperaFila.h"
#include "closing/kit/FabricaDialogos.h"
#include "services/forms/ConfProdFarmaPop.h"
#include "services/forms/EstornoFarmacia.h"
#include "services/forms/InfPaciente.h"
#include "services/forms/Posologia.h"

#include <QtWidgets/QApplication>

void RegistraDialogosFarmaciaPopular()
{
    DialogosFechamento::InformaPaciente.Registra([](TFarmaciaPopular& cliente) {
        // The rules are rebuilt on each opening, so the movement date is read from the printer
        // again each time.
        TFInfPaciente dialogo(TFInfPaciente::RegrasDoPdv(), QApplication::activeWindow());
        return dialogo.InformaPaciente(cliente);
    });
    DialogosFechamento::InformaPosologia.Registra(
        [](const QString& unidade, const QString& codBarras, const QString& descricao, const QString& codProd) {
            TFPosologia dialogo(unidade, codBarras, descricao, TFPosologia::QuantidadeSolicitada(codProd),
                                QApplication::activeWindow());
            const int dose = dialogo.InformaPosologia();
            // A negative dose means no answer; zero still passes as a dose.
            return dose < 0 ? std::nullopt : std::optional<int>(dose);
        });
    DialogosFechamento::ConfereAutorizacao.Registra([] {
        TTemporizadorEventos espera;
        TFConfProdFarmaPop::ConfereAutorizacao(espera);
    });
    DialogosFechamento::InformaEstorno.Registra([] {
        TFEstornoFarmacia dialogo;
        // An empty string tells the caller that nothing was confirmed.
        return dialogo.InformaEstorno() ? dialogo.NumeroCupom() : QString();
    });
}
