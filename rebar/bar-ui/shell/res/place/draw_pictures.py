# Draws the placement pictures (157 to 167, 172, 173) and the level side pictures (168 to 171) of the
# resource library as 24-bit BMP files in the current folder: python3 draw_pictures.py
import math, struct, sys
W, H = 140, 90
def new(): return [[(255,255,255)]*W for _ in range(H)]
def px(img,x,y,c):
    if 0<=x<W and 0<=y<H: img[y][x]=c
def line(img,x0,y0,x1,y1,c=(0,0,0)):
    n=max(abs(x1-x0),abs(y1-y0),1)
    for i in range(n+1):
        px(img,round(x0+(x1-x0)*i/n),round(y0+(y1-y0)*i/n),c)
def rect(img,x0,y0,x1,y1,c=(0,0,0)):
    line(img,x0,y0,x1,y0,c);line(img,x1,y0,x1,y1,c);line(img,x1,y1,x0,y1,c);line(img,x0,y1,x0,y0,c)
def dot(img,x,y,r=3,c=(200,0,0)):
    for yy in range(-r,r+1):
        for xx in range(-r,r+1):
            if xx*xx+yy*yy<=r*r: px(img,x+xx,y+yy,c)
def arrow(img,x0,y0,x1,y1,c=(0,0,160)):
    line(img,x0,y0,x1,y1,c)
    a=math.atan2(y1-y0,x1-x0)
    for s in (-1,1):
        line(img,x1,y1,round(x1-5*math.cos(a+s*0.5)),round(y1-5*math.sin(a+s*0.5)),c)
def arc(img,cx,cy,r,a0,a1,c=(0,0,0)):
    n=int(abs(a1-a0)*r)+2
    pts=[(round(cx+r*math.cos(a0+(a1-a0)*i/n)),round(cy-r*math.sin(a0+(a1-a0)*i/n))) for i in range(n+1)]
    for p,q in zip(pts,pts[1:]): line(img,*p,*q,c)
def save(img,name):
    row=(W*3+3)&~3
    data=b''
    for y in range(H-1,-1,-1):
        r=b''.join(bytes((b,g,rr)) for rr,g,b in img[y]); data+=r+b'\0'*(row-W*3)
    hdr=struct.pack('<2sIHHI',b'BM',54+len(data),0,0,54)
    info=struct.pack('<IiiHHIIiiII',40,W,H,1,24,0,len(data),2835,2835,0,0)
    open(name,'wb').write(hdr+info+data)
def slab(img,x0,y0,x1,y1,bars_y,n=6):
    rect(img,x0,y0,x1,y1)
    for i in range(n): dot(img,round(x0+12+(x1-x0-24)*i/(n-1)),bars_y)
def covers(img,x0,y0,x1,y1,by):
    arrow(img,x0-8,by,x0+12,by); arrow(img,x1+8,by,x1-12,by)
    arrow(img,(x0+x1)//2,y1+8,(x0+x1)//2,by+3)
pics={}
def p159():  # field along a straight edge
    i=new(); slab(i,20,15,120,70,60); covers(i,20,15,120,70,60); return i
def p160():
    i=new(); slab(i,20,15,120,70,25); arrow(i,70,7,70,22,(0,0,160)); return i
def p161():  # field round an arc
    i=new(); arc(i,70,80,60,0.2,math.pi-0.2); arc(i,70,80,40,0.2,math.pi-0.2)
    for k in range(7):
        a=0.35+k*(math.pi-0.7)/6; dot(i,round(70+52*math.cos(a)),round(80-52*math.sin(a)))
    arrow(i,70,12,70,26); return i
def p167():  # radial bars alone
    i=new(); arc(i,70,82,62,0.1,math.pi-0.1)
    for k in range(9):
        a=0.2+k*(math.pi-0.4)/8; line(i,round(70+20*math.cos(a)),round(82-20*math.sin(a)),round(70+56*math.cos(a)),round(82-56*math.sin(a)),(200,0,0))
    return i
def p162():  # sloped element
    i=new(); line(i,20,70,120,70); line(i,20,70,20,40); line(i,20,40,120,15); line(i,120,15,120,70)
    for k in range(6): dot(i,30+k*16,62)
    covers(i,20,15,120,70,62); return i
def p164():  # trapezoid
    i=new(); line(i,35,15,105,15); line(i,105,15,125,70); line(i,125,70,15,70); line(i,15,70,35,15)
    for k in range(6): dot(i,28+k*17,60)
    arrow(i,70,78,70,63); return i
def p165():  # wall with a field in two rows
    i=new(); slab(i,20,15,120,70,28); slab(i,20,15,120,70,58); covers(i,20,15,120,70,58); return i
def p158():  # field between two openings
    i=new(); rect(i,10,15,130,70); rect(i,15,30,30,55,(120,120,120)); rect(i,110,30,125,55,(120,120,120))
    for k in range(5): dot(i,40+k*15,60)
    arrow(i,30,42,40,42); arrow(i,110,42,100,42); return i
def p163():  # L-shaped element
    i=new(); line(i,20,15,60,15); line(i,60,15,60,50); line(i,60,50,120,50); line(i,120,50,120,75); line(i,120,75,20,75); line(i,20,75,20,15)
    for k in range(6): dot(i,30+k*17,67)
    arrow(i,70,83,70,70); return i
def p157():  # circular column section
    i=new(); arc(i,70,45,38,0,2*math.pi)
    for k in range(8):
        a=k*math.pi/4; dot(i,round(70+28*math.cos(a)),round(45-28*math.sin(a)))
    arrow(i,118,45,102,45); return i
def p166():  # inclined field
    i=new(); rect(i,20,15,120,70)
    for k in range(6): dot(i,30+k*16,65-k*8)
    arrow(i,10,65,26,65); return i
def p172():  # tangential bars along an arc
    i=new(); arc(i,70,85,62,0.15,math.pi-0.15); arc(i,70,85,54,0.15,math.pi-0.15,(200,0,0)); arc(i,70,85,46,0.15,math.pi-0.15,(200,0,0)); return i
def p173():  # tangential bars on segments with both end covers
    i=new(); line(i,15,70,45,25); line(i,45,25,95,25); line(i,95,25,125,70)
    line(i,25,66,50,31,(200,0,0)); line(i,50,31,90,31,(200,0,0)); line(i,90,31,115,66,(200,0,0))
    arrow(i,10,78,24,70); arrow(i,130,78,116,70); return i
def side(kind):  # level side flags: the face (top or bottom) and how the level is given
    i=[[(255,255,255)]*16 for _ in range(16)]
    global W,H
    W0,H0=W,H; W,H=16,16
    rect(i,1,3,14,12)
    y=3 if kind in (0,2) else 12
    line(i,1,y,14,y,(200,0,0)); 
    if kind>=2: dot(i,8,7 if kind==2 else 8,1,(0,0,160))
    else: line(i,8,y,8,7,(0,0,160))
    return i,(W0,H0)
for num,f in [(157,p157),(158,p158),(159,p159),(160,p160),(161,p161),(162,p162),(163,p163),(164,p164),(165,p165),(166,p166),(167,p167),(172,p172),(173,p173)]:
    save(f(),f"b{num}.bmp")
for k in range(4):
    img,(w0,h0)=side(k); save(img,f"b{168+k}.bmp"); W,H=w0,h0
