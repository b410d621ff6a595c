#pragma once
// The closing screen over a sale environment: a database that also knows salesmen and
// customer credits, the printer's payment forms from the given [TOTALIZADORES] lines,
// sold items of a given total, and a helper that opens the screen and acts inside it.
#include "closing/encerramento/forms/PdvEnc.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/SaleEnvironment.h"

#include <QtGui/QStandardItemModel>
#include <functional>
#include <memory>

class TCartao;

class BancoEncerramento : public FakeDatabase {
public:
    BancoEncerramento();
    QMap<QString, QString> vendedores;   // code → name
    QSet<QString> comCredito;            // customers holding credits
    QMap<QString, double> precos;        // "PRECO3:code" → the product's price in that table
    QMap<QString, QString> porDocumento; // CPF/CNPJ digits → customer code
    QSet<QString> convenios;             // agreement codes in the register
    QMap<QString, double> condicoes;     // payment-term code → its price increase (AUMENTOPRECO1)
    // Runs inside the database closing; false refuses it.
    std::function<bool()> aoFinalizar;
    int cargasOrcamento = 0; // loads of the imported quote's payments

    std::unique_ptr<TVendedor> BuscaVendedor(const QString& codVendedor) override;
    std::unique_ptr<TColCreditos> BuscaCreditosCliente(const QString& empresa, const QString& codCliente) override;
    TDescricaoLookup ConfiguraLookupVendedores() override;
    double BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd) override;
    void BuscaClientePorCpf(const QString& cpf, QString& codCliente) override;
    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codConvenio) override;
    std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo) override;
    void CarregaPagamentosOrcamento(TEncerramento& encerramento) override;
    bool FinalizaCupomBanco() override;

private:
    QStandardItemModel lista_;
};

class FixtureEncerramento {
public:
    static QString Totalizadores(const QStringList& chaves);

    // Payment forms of the printer; every setting of the closing is at its default, salesmen
    // not asked, the casual customer "00000000" registered.
    explicit FixtureEncerramento(const QStringList& formas = {"DINHEIRO", "CHEQUE", "CARTAO", "RECEBER", "CONVENIO",
                                                              "TICKET", "FINANCEIRA", "CREDITO"});
    ~FixtureEncerramento();

    BancoEncerramento& banco() const { return *banco_; }
    TEncerramento& enc() const;
    // Replaces what was sold with one item of that total.
    void Vende(double total);
    // Opens the screen (reading the settings as they are now), acts, then closes it with
    // Esc unless the action closed it.
    void Abre(const std::function<void(TFPdvEnc*)>& acao, bool vendaContrato = false);

    std::unique_ptr<SaleEnvironment> ambiente;

private:
    BancoEncerramento* banco_ = nullptr;
};

// Texts the screen shows.
QString Rotulo(QWidget* tela, const char* nome);
void Tecla(QWidget* tela, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Puts an amount into an input as the operator would leave it typed.
void Digita(QWidget* tela, const char* campo, const QString& texto);
// An approved card (with a TEF identification) or one not yet approved.
std::unique_ptr<TCartao> Cartao(double valor, double acrescimo, bool aprovado);
