#pragma once
// TEncerramento: the closing record of the sale in progress - how the coupon is paid, by
// whom, with which adjustment, and every document the payment produces. It owns every
// record and list it holds.
#include "core/config/Propriedade.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classBico.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCredito.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classDAV.h"
#include "core/registros/classDAVImportado.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classFinanciamento.h"
#include "core/registros/classFormaPagto.h"
#include "core/registros/classLote.h"
#include "core/registros/classReceber.h"
#include "core/registros/classRelGerencial.h"
#include "core/registros/classServicoTim.h"
#include "core/registros/classTipoOperacao.h"
#include "core/registros/classVendedor.h"

class TEncerramento {
public:
    // The operation type comes from the database (BuscaTipoOperacao with CdOPerEcf);
    // without one the record holds an empty type, which moves no stock and posts nothing.
    explicit TEncerramento(std::unique_ptr<TTipoOperacao> tipoOperacao = nullptr);
    ~TEncerramento();
    TEncerramento(const TEncerramento&) = delete;
    TEncerramento& operator=(const TEncerramento&) = delete;

    // People and kind.
    PROPRIEDADE_PROPRIA(TTipoOperacao, TipoOperacao)
    PROPRIEDADE_PROPRIA(TCliente, Cliente)
    PROPRIEDADE_PROPRIA(TVendedor, Vendedor)
    PROPRIEDADE_PROPRIA(TVendedor, Vendedor2)

    // Amounts by means of payment.
    PROPRIEDADE(double, VlrDinheiro) // as typed; the change is held apart
    PROPRIEDADE(double, VlrConvenio)
    PROPRIEDADE(double, VlrReceber)
    PROPRIEDADE(double, VlrTicket)
    PROPRIEDADE(double, VlrCartao)
    PROPRIEDADE(double, VlrCheque)
    PROPRIEDADE(double, VlrChPreDatado)
    PROPRIEDADE(double, VlrCredito)
    PROPRIEDADE(double, VlrTroco)
    PROPRIEDADE(double, VlrChTroco)
    PROPRIEDADE(double, VlrCreditoTrocoCheque)
    // While the finance dialog adds its financings, VlrFinanceira gathers what the customer
    // owes the finance companies (fees and insurance included) and VlrFinLiq what they pay of
    // the sale. Passing the closing screen's amounts turns them round: from then on
    // VlrFinanceira is the finance payment on the coupon and VlrFinLiq the financings' total.
    PROPRIEDADE(double, VlrFinanceira)
    PROPRIEDADE(double, VlrFinLiq)
    PROPRIEDADE(double, VlrCartaFrete)
    PROPRIEDADE(double, VlrConvenioBeneficio)
    PROPRIEDADE(double, VlrFarmaciaPopular) // the agreement amount paid through the Farmácia Popular
    PROPRIEDADE(double, VlrTotalVenda)      // the total to pay

    // Texts.
    PROPRIEDADE(QString, Observacao)
    PROPRIEDADE(QString, CodMidia)
    PROPRIEDADE(QString, Placa)
    PROPRIEDADE(QString, Km)
    PROPRIEDADE(QString, Motorista)
    // A settlement recorded after its receipt printed, from its note: the time its movements
    // take. Invalid while the settlement prints: the time of the write.
    PROPRIEDADE(QTime, HoraLiquidacao)

    // Documents.
    PROPRIEDADE_PROPRIA(TColCheques, Cheques)
    PROPRIEDADE_PROPRIA(TReceber, Receber)
    PROPRIEDADE_PROPRIA(TDocuRec, DocuRec)
    PROPRIEDADE_PROPRIA(TColDocuRec, ColDocuRec)
    PROPRIEDADE_PROPRIA(TColCartoes, Cartoes)
    PROPRIEDADE_PROPRIA(TColCartoes, Cartoes2)
    // The card payments an imported order already carries, and the first one's network and amount.
    PROPRIEDADE_PROPRIA(TColCartoes, CartoesImportados)
    PROPRIEDADE(QString, CodCartaoImportado)
    PROPRIEDADE(double, VlrCartaoImportado)
    PROPRIEDADE_PROPRIA(TOrcamento, Orcamento)
    PROPRIEDADE_PROPRIA(TPedido, Pedido)
    PROPRIEDADE_PROPRIA(TRelacaoDAVsImportados, DAVsImportados) // absent unless a DAV import filled it
    PROPRIEDADE_PROPRIA(TColConvenios, Convenios)
    PROPRIEDADE_PROPRIA(TColFinanciamento, Financiamentos)
    PROPRIEDADE_PROPRIA(TColCreditos, Creditos)
    PROPRIEDADE_PROPRIA(TColCartasFrete, CartasFrete)
    PROPRIEDADE_PROPRIA(TColCheques, ChequesTroco)
    PROPRIEDADE_PROPRIA(TColLotes, Lotes)
    PROPRIEDADE_PROPRIA(TColServicosTim, ServicosTim)
    PROPRIEDADE_PROPRIA(TFormaPagto, FormaPagto) // absent until one is picked
    PROPRIEDADE_PROPRIA(TColecaoCupom, CuponsVinculados)
    PROPRIEDADE_PROPRIA(TColecaoRelGerencial, RelatoriosGerenciais)
    PROPRIEDADE_PROPRIA(TColBicos, Bicos)

public:
    // Adjustment of the closing: a value of 0 or more is a surcharge ("A"), below 0 a
    // discount ("D"); the amount is kept as an absolute value, in money ("$").
    void SetAjuste(double valor);
    const QString& GetTipoAjuste() const { return m_TipoAjuste; }
    const QString& GetUnidadeAjuste() const { return m_UnidadeAjuste; }
    double GetVlrAjuste() const { return m_VlrAjuste; }

    // What the customer paid for the sale: every payment less the change given back. The
    // sale order's total, which the back office lists and imports orders by.
    double TotalPagamentos() const;
    // Change due from a cheque paying more than the rest of the sale; never below 0.
    double CalculaTrocoCheque() const;
    double CalculaTrocoChPreDatado() const;
    bool TemFormaPagto() const { return GetFormaPagto() != nullptr; }
    // The imported quote's code, else the imported order's; blanks count as empty.
    QString GetCodDav() const;
    QString GetCodEmpresaDav() const;

private:
    double TrocoDe(double valorCheque) const;
    const TDAV* DavImportado() const;

    QString m_TipoAjuste = QStringLiteral("A");
    QString m_UnidadeAjuste = QStringLiteral("$");
    double m_VlrAjuste = 0;
};
