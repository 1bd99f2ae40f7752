
/*
 * Hand-written model in the form montec generates: two components that fail at rate 1e-3 and a
 * flow "down" computed by a fixpoint, observed at the mission time.
 */

#ifndef HF_STOMODEL_HPP
#define HF_STOMODEL_HPP



namespace OUY6DWYY9I
{
class HGY0E9N7M;
}

OUY6DWYY9I::HGY0E9N7M XXYJOSM4W( void );
OUY6DWYY9I::HGY0E9N7M MIHZW64OXW( void );
int IWZSG4SH2JW( void );

void TVWXHB0XL4OYTGTI6IJEVMCB52( void );
void TVWXHB0XL4OYTGTI6IJEVMCB53( void );

void S9MC8M382TGTI6IJEVMCB52( void );
void S9MC8M382TGTI6IJEVMCB53( void );

extern void RRKQCRFV0ARULQX7HK5MRRKQCRFV0AR4( void );
static void RRKQCRFV0ARTE0SCQABKVLZRRKQCRFV0AR4( void );
int MQ70U8153MQ70U81535( void );

OUY6DWYY9I::HGY0E9N7M DR659Z4QLO8X( int i );
int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s );
OUY6DWYY9I::HGY0E9N7M I4OHSJXG( void * i );

int DPW42LW110XGF( void * A );

void Z2IGA7Y4PZG0( void );

void QXHIUBLIBVM( int i );

void RK2ZAGAGVN( void );
void RH6TFG8SDP( void );

void T4PRCUZG( void );

void NN2ZQBIYK2DY( void * a , int i );

#endif // !HF_STOMODEL_HPP

