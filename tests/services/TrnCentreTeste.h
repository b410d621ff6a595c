#pragma once
// The TrnCentre client over the stand-in libraries copied into C:\TRNCENTR of a sale
// environment's base folder: the authoriser's replies are written as a JSON scenario, what
// the till sent is read back from the libraries' call log, and the operator and
// additional-data dialogs answer from queues the test fills.
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FixedClock.h"
#include "harness/RoteiroTrnCentre.h"
#include "harness/SaleEnvironment.h"
#include "services/ClassNovartis.h"
#include "services/DialogosNovartis.h"

#include <deque>

// The card the tests pass to the PIN pad and find in what the till sent.
inline const QString kCartao = QStringLiteral("6034000011112222");

class TrnCentreTeste : public RoteiroTrnCentre {
public:
    static inline const QDateTime kAgora{QDate(2026, 3, 10), QTime(10, 20, 30)};

    explicit TrnCentreTeste(bool comBibliotecas = true, const char* cliente = VORPANE_TC32_CLI,
                            std::unique_ptr<TZuvImp> impressora = nullptr)
        : ambiente(SaleEnvironment::DefaultIni(), std::move(impressora)),
          pasta(ambiente.pasta.Path(QStringLiteral("drives/c/TRNCENTR")))
    {
        Inicia(pasta);
        if (comBibliotecas) {
            QFile::copy(QString::fromUtf8(cliente), pasta + QStringLiteral("/libTC32_CLI.so"));
            QFile::copy(QStringLiteral(VORPANE_TC32_PIN), pasta + QStringLiteral("/libTC32_PIN.so"));
        }
        QFile::copy(QStringLiteral(VORPANE_TCTB_OPR), pasta + QStringLiteral("/TCTB_OPR.TXT"));
        ambiente.params().DadosAplicativo.CNPJ = QStringLiteral("12.345.678/0001-95");
        cartao_ = std::make_unique<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosCartao)>>(
            DialogosNovartis::SolicitaDadosCartao, [this](TCartaoNovartisTrnCentre&) {
                pedidos << QStringLiteral("cartao");
                std::optional<TDadosCartaoNovartis> r;
                if (!cartoes.empty()) {
                    r = cartoes.front();
                    cartoes.pop_front();
                }
                return r;
            });
        complementares_ = std::make_unique<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosComplementares)>>(
            DialogosNovartis::SolicitaDadosComplementares, [this](const TCamposAdicionais& campos) {
                pedidos << QStringLiteral("complementares|") + campos.Descritor().trimmed();
                QString r;
                if (!complementos.empty()) {
                    r = complementos.front();
                    complementos.pop_front();
                }
                return r;
            });
        if (comBibliotecas)
            cliente_.CarregaBibliotecas();
    }

    TCartaoNovartisTrnCentre& cliente() { return cliente_; }

    // A holder transaction opened on the operator without descriptors, NSU "000123".
    void AbreTransacao(const QString& operadora = QStringLiteral("SAUDEMAIS"))
    {
        Responde("0100", "800000", {{"009-000", "00"}, {"012-000", "000123"}});
        cartoes.push_back(TDadosCartaoNovartis{operadora, QStringLiteral("6034000011112222"), {}});
        cliente_.VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7"));
    }

    SaleEnvironment ambiente;
    const QString pasta;
    FixedClockGuard relogio{kAgora};
    std::deque<std::optional<TDadosCartaoNovartis>> cartoes; // answers of the operator and card dialog
    std::deque<QString> complementos;                        // answers of the additional-data dialog
    QStringList pedidos;                                     // the dialogs opened, in order

private:
    TCartaoNovartisTrnCentre cliente_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosCartao)>> cartao_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosComplementares)>> complementares_;
};
