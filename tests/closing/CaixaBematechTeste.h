#pragma once
// A till over the Bematech stand-in (a journal model, which reports the last document's date
// and time) and the simulated printer with the data module on a
// fresh embedded database, an operator logged with every right but the ones a test takes
// away, and a sale-synchronisation client that counts its calls. What the tests read from
// the database is what was committed (the module works on an attachment of its own).
#include "devices/bematech/BematechTeste.h"
#include "devices/bematech/classBemaMP25.h"

#include "core/config/ISincronizaVendas.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classOperador.h"
#include "data/sql/uDmFireBird.h"
#include "harness/TestDatabase.h"

#include <memory>

namespace teste_caixa {

// Built before the printer's context and freed after it, so the module installed in the
// context never outlives its attachment.
struct BancoDoCaixa {
    TestDatabase banco;
    std::unique_ptr<sql::Conexao> conexao = banco.OutraConexao();

    // The printer's row (ECF number "0001" and its serial) and the company's branch, which
    // the movement file of the machine needs.
    void MaquinaEFilial(const QString& maquina, const QString& serie)
    {
        banco.Insere(QStringLiteral("PDVFISC"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                  {QStringLiteral("maquina"), maquina.right(3)},
                                                  {QStringLiteral("NumeroMaquina"), QString::number(maquina.toInt())},
                                                  {QStringLiteral("numSerie"), ::Funcoes()->CodificaIni(serie, 6)},
                                                  {QStringLiteral("CodigoNacional"), QStringLiteral("BE0107")},
                                                  {QStringLiteral("Marca"), QStringLiteral("BEMATECH")},
                                                  {QStringLiteral("NumeroOrdemECF"), QStringLiteral("001")}}});
        banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-90")},
                                                  {QStringLiteral("RazaoSocial"), QStringLiteral("MERCADO")},
                                                  {QStringLiteral("InscEst"), QStringLiteral("123456")}}});
    }
};

class Sincronizacao : public ISincronizaVendas {
public:
    explicit Sincronizacao(int& envios) : envios_(envios) {}
    void EnviaPedidosPendentes() override { ++envios_; }

private:
    int& envios_;
};

class CaixaBematechTeste : protected BancoDoCaixa, public teste_bematech::BematechTeste {
protected:
    CaixaBematechTeste()
        : BematechTeste(Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("ABRIRGAVETA"), QStringLiteral("S")),
                        std::make_unique<TBemaMP25>())
    {
    }

    // The module comes after the driver's first sale preparation, which only the sale road reads.
    void SetUp() override
    {
        BematechTeste::SetUp();
        InstalaModulo(std::make_unique<TDmFireBird>());
        auto operador = std::make_unique<TOperador>();
        operador->SetCodigo(QStringLiteral("00001"));
        operador->SetNome(QStringLiteral("CAIXA PRINCIPAL DA LOJA"));
        operador->SetNomeUsuario(QStringLiteral("CAIXA1"));
        for (auto direito : {&TOperador::SetSangria, &TOperador::SetSuprimento, &TOperador::SetCancelaVenda,
                             &TOperador::SetCancelaCupomAtual})
            (operador.get()->*direito)(true);
        ctx.ambiente.controle().SetOperador(std::move(operador));
        ctx.params().ParamEcf.SincronizarVenda = true;
        ::Funcoes()->DefineFabricaSincronizacao(
            [this](bool) { return std::make_unique<Sincronizacao>(sincronizacoes); });
    }

    // A module of the test's own kind on the same database (one that fails on purpose).
    void InstalaModulo(std::unique_ptr<TDmFireBird> modulo)
    {
        TDmFireBird* dm = modulo.get();
        Contexto().InstalaDmPdvFisc(std::move(modulo));
        dm->TrocaConexao(conexao.get(), banco.Caminho());
    }
    // The fresh sale after a cancellation or a Z looks up the till's operation type.
    void TipoOperacaoDoCaixa()
    {
        ctx.params().ParamEcf.CdOPerEcf = QStringLiteral("001");
        banco.Insere(QStringLiteral("CdOperc"), {{{QStringLiteral("CodOper"), QStringLiteral("001")},
                                                  {QStringLiteral("AtualEst"), QStringLiteral("S")}}});
    }
    TOperador& operador() const { return *ctx.ambiente.controle().GetOperador(); }

    // A day whose net cash is 100,00, so a withdrawal above it is refused.
    void PreparaImpressora(simecf::Estado& e) override
    {
        e.dia.aliquotas[0] = 10000;
        e.movimento = teste_bematech::kAgora.date();
    }

    // February's Z in the fiscal memory (CRZ 1): the first Z of March reads it again.
    static void ZDeFevereiro(simecf::Estado& e)
    {
        simecf::RegistroZ fevereiro;
        fevereiro.crz = e.crz = 1;
        fevereiro.movimento = QDate(2024, 2, 29);
        fevereiro.emissao = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        fevereiro.totais = e.dia;
        e.memoriaFiscal.append(fevereiro);
    }

    TestDatabase::Lidas Documentos() const
    {
        return const_cast<TestDatabase&>(banco).Le(
            QStringLiteral("demaisdocumentosecf"),
            {QStringLiteral("COO"), QStringLiteral("GNF"), QStringLiteral("GRG"), QStringLiteral("CDC"),
             QStringLiteral("Denominacao"), QStringLiteral("datafinalemissao"), QStringLiteral("horafinalemissao")});
    }

    int sincronizacoes = 0;
};

} // namespace teste_caixa
