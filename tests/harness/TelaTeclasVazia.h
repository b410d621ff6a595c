#pragma once
// The sale screen's side of the keys when a test only needs the keys to run: it does nothing.
#include "core/tela/TeclasFuncao.h"

class TelaTeclasVazia : public ITelaTeclas {
public:
    bool davVisivel = true;
    bool PainelDAVVisivel() const override { return davVisivel; }
    bool PainelNovartisVisivel() const override { return false; }
    void MostraAutenticacaoNovartis() override {}
    void EscondeFoto() override {}
    void IniciaTimerFoto() override {}
    void FocaPrimeiroCampo() override {}
    void EntraProduto(const QString&, std::optional<double>) override {}
    void DesabilitaEntrada() override {}
    void IniciaTimerDocAuxVenda() override {}
    void FechaTela() override {}
    void CursorEspera(bool) override {}
};
