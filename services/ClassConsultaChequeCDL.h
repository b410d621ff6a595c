#pragma once
// One cheque consultation with the credit bureau: the request line goes out on a telnet
// connection and the reply is gathered, in as many pieces as it comes, until it is whole.
// The waits go through the timer so that the window keeps running (and tests count them).
#include "services/RequisicaoCDL.h"
#include "services/RespostaCDL.h"

class ITemporizadorEspera;
class TConexaoTelnet;
struct TParametrosCDL;

class TConsultaChequeCDL {
public:
    static constexpr int kPrimeiraEsperaMs = 2000;
    static constexpr int kIntervaloMs = 500;

    explicit TConsultaChequeCDL(ITemporizadorEspera& espera);

    // The caller reads Status and Mensagem: a message means the consultation failed.
    void ConsultaCheque(const TRequisicaoConsultaChequeCDL& req, const TParametrosCDL& params,
                        TRespostaConsultaChequeCDL& resposta);

    // Kept for the diagnostics file: the line as sent and the reply as received.
    const QString& LinhaEnviada() const { return enviada_; }
    const QString& RespostaRecebida() const { return recebida_; }
    // The connection while a consultation runs, null otherwise.
    const TConexaoTelnet* Conexao() const { return conexao_; }
    // The connection of the consultation running now, if any (one runs at a time, on the
    // window's thread).
    static const TConexaoTelnet* ConexaoEmCurso();

private:
    void AguardaResposta(TConexaoTelnet& conexao, int timeOut, TRespostaConsultaChequeCDL& resposta);
    void Conclui(const QString& texto, TRespostaConsultaChequeCDL& resposta);

    ITemporizadorEspera& espera_;
    QString enviada_;
    QString recebida_;
    TConexaoTelnet* conexao_ = nullptr;
};
