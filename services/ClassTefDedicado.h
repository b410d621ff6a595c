#pragma once
// The TEF client of [TEF] TIPOTEF 2: card and cheque transactions through the SiTef client
// library, one dialogue per operation. The client starts a function with a modality, then
// asks the library what to do next until it reports the end, showing its messages and
// asking the operator through the openings of services/DialogosTef.h. The manager index
// the callers pass is ignored: there is one library.
//
// A card sale is pending from the moment Tef_Dedicado.txt (in the base folder) names its
// coupon, written before the library is called, until it is confirmed or undone; the file
// goes only after the library was told, so a crash in between is settled by the next
// start's pending check.
#include "core/interfaces/ClassTef.h"
#include "services/DialogosTef.h"

#include <memory>

namespace plataforma {
class Biblioteca;
}

class TTefDedicado : public TTef {
public:
    TTefDedicado();
    ~TTefDedicado() override;

    bool ModuloAdministrativoTef(int bandeira, const QString& identificacao) override;
    bool ConsultaChequeTef(int bandeira, const QString& identificacao, const QString& cupom, double valor,
                           const QString& tipoPessoa, const QString& cpfCnpj, const QDate& dataCheque,
                           const QString& banco, const QString& agencia, const QString& digAgencia,
                           const QString& conta, const QString& digConta, const QString& numCheque,
                           const QString& digCheque) override;
    bool ExecutaTransacaoTef(int bandeira, const QString& identificacao, const QString& cupom, double valor) override;
    bool ConfirmaTransacaoTef(int numeroTransacao) override;
    bool NaoConfirmaTransacaoTef(int numeroTransacao) override;
    bool CancelaTransacaoTef(int bandeira, const QString& identificacao, double valor, const QString& rede,
                             const QString& documento, const QDate& data, const QString& hora) override;
    bool GerenciadorAtivo(int tipo) override;
    bool TransacaoPendente() override;
    bool RecargaCelularTef() override;

    bool ClienteDedicado() const override { return true; }

    // Tef_Dedicado.txt in the base folder.
    static QString ArquivoPendente();

private:
    struct Funcoes;

    bool CarregaBiblioteca();
    bool IniciaFuncao(int modalidade, const QString& cupom, bool cheque, const QDateTime& momento, double valor);
    bool IniciaFuncao(int modalidade, const QString& cupom, bool cheque, const QString& data, const QString& hora,
                      double valor);
    bool ContinuaFuncao(const QString& cupom, double valor);
    // `texto` is what the library left in the buffer; an answer goes back in `buffer`.
    bool ExecutaComando(int comando, int tipoCampo, int& continua, int maximo, int minimo, const QString& texto,
                        char* buffer);
    bool Responde(const TRespostaTef& resposta, int& continua, int maximo, char* buffer);
    void MostraJanela(const QString& texto);
    void FechaJanela();
    void Finaliza(int confirma, const QString& cupom, const QDateTime& momento);
    // Undoes every coupon the pending file names, then deletes it; false when there is none.
    bool DesfazPendentes(const QDateTime& momento);
    void Desfaz();

    std::unique_ptr<plataforma::Biblioteca> biblioteca_;
    std::unique_ptr<Funcoes> funcoes_;
    std::unique_ptr<IJanelaSiTef> janela_;
    QString operador_;
    QString mensagemPinPad_;
    QString titulo_;
};
